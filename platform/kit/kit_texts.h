// The kit's own texts in the interface language: the names that screen readers announce for the
// toolkit's controls (the drawer's menu button, a back button, a password's eye), which the
// application's translation table does not hold.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kit {

class KitTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString openMenu READ openMenu NOTIFY changed)
  Q_PROPERTY(QString closeMenu READ closeMenu NOTIFY changed)
  Q_PROPERTY(QString back READ back NOTIFY changed)
  Q_PROPERTY(QString showPassword READ showPassword NOTIFY changed)
  Q_PROPERTY(QString hidePassword READ hidePassword NOTIFY changed)
public:
  static KitTexts& instance();
  static KitTexts* create(QQmlEngine*, QJSEngine*);

  [[nodiscard]] QString openMenu() const;
  [[nodiscard]] QString closeMenu() const;
  [[nodiscard]] QString back() const;
  [[nodiscard]] QString showPassword() const;
  [[nodiscard]] QString hidePassword() const;

Q_SIGNALS:
  void changed();

private:
  KitTexts();
  // English, or Arabic while the interface is in Arabic.
  [[nodiscard]] static QString pick(const char* english, const char* arabic);
};

}  // namespace kit
