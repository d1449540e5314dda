// What the login screen (LoginPage.qml) asks of C++ while it is built: its controller from the
// registry, the logo for the stored language, the loading animation and the two field checks.
#pragma once

#include <QObject>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "features/auth/controller/login_controller.h"

class QQmlEngine;
class QJSEngine;

class LoginScreen : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QUrl loadingAnimation READ loadingAnimation CONSTANT)
  Q_PROPERTY(QSizeF loadingAnimationSize READ loadingAnimationSize CONSTANT)
public:
  static LoginScreen* create(QQmlEngine*, QJSEngine*);

  // A new LoginController handed to the registry; the registered instance comes back (the
  // first build of a visit registers it, later builds get the same one).
  Q_INVOKABLE LoginController* registerController() const;
  // "assets/images/logo.png" while the stored "lang" is "en", else the Arabic logo.
  [[nodiscard]] Q_INVOKABLE QUrl logoSource() const;
  // The fields' checks: the translated error text, or an empty text when the input passes.
  [[nodiscard]] Q_INVOKABLE QString checkPersonalId(const QString& input) const;
  [[nodiscard]] Q_INVOKABLE QString checkPassword(const QString& input) const;

  [[nodiscard]] QUrl loadingAnimation() const;
  [[nodiscard]] QSizeF loadingAnimationSize() const;

private:
  LoginScreen() = default;
};
