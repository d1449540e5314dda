// Translations: a table from language code to key to text. A key missing from the current
// language shows the key itself (there is no fallback language). Installed as a QTranslator,
// so QML writes qsTr("key"); a language change retranslates every binding and emits
// languageChanged, the event on which screens refresh.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTranslator>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kit {

using TranslationTable = QHash<QString, QHash<QString, QString>>;
using Parameters = QList<QPair<QString, QString>>;

class Translations : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString language READ language NOTIFY languageChanged)
  Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY languageChanged)
public:
  static Translations& instance();
  static Translations* create(QQmlEngine*, QJSEngine*);

  // Installs the table and the translator; qmlEngine (may be null) is retranslated on changes.
  void install(TranslationTable table, QQmlEngine* qmlEngine);
  [[nodiscard]] bool installed() const { return m_installed; }
  // Makes languageCode current at once, then refreshes the interface.
  void setLanguage(const QString& languageCode);

  [[nodiscard]] QString language() const { return m_language; }
  [[nodiscard]] bool rightToLeft() const { return isRightToLeft(m_language); }
  static bool isRightToLeft(const QString& languageCode);

  // The key's text in the current language, or the key.
  [[nodiscard]] Q_INVOKABLE QString tr(const QString& key) const;
  // Looks the key up, then replaces "@name" by each parameter's value, in order.
  [[nodiscard]] QString tr(const QString& key, const Parameters& params) const;
  [[nodiscard]] static QString fill(QString text, const Parameters& params);
  // For QML: Translations.fill(qsTr("new_messages"), {count: "3"}).
  [[nodiscard]] Q_INVOKABLE QString fill(const QString& text, const QVariantMap& params) const;

  void reset();

Q_SIGNALS:
  void languageChanged();

private:
  Translations() = default;  // one instance: instance(), also for QML
  class Translator;
  TranslationTable m_table;
  QString m_language;
  bool m_installed = false;
  QQmlEngine* m_engine = nullptr;
  QTranslator* m_translator = nullptr;
};

}  // namespace kit
