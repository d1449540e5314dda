// `MyLocal`: the translation table, the same 50 keys for "en" and "ar"; "@count" placeholders.
#pragma once

#include <QList>
#include <QString>

#include "kit/translations.h"

class MyLocal {
public:
  struct Row {
    QString key, en, ar;
  };
  // The table in its order.
  [[nodiscard]] static QList<Row> rows();
  // Language code → key → text; built anew on each call.
  [[nodiscard]] kit::TranslationTable keys() const;
};
