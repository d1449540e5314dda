// `LoginController`: the typed credentials, the login form's key, the two flags the login screen
// draws from, and the sign-in itself. Registered by the login screen; released with its route.
#pragma once

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/services/student_service.h"
#include "features/auth/controller/form_key.h"
#include "features/auth/controller/text_editing_controller.h"
#include "kit/controller.h"

class LoginController : public kit::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the login screen")
  Q_PROPERTY(bool isPasswordVisible READ isPasswordVisible WRITE setPasswordVisible NOTIFY isPasswordVisibleChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
  Q_PROPERTY(QString personalId MEMBER personalId NOTIFY personalIdChanged)
  Q_PROPERTY(QString password MEMBER password NOTIFY passwordChanged)
  Q_PROPERTY(FormKey* loginFormKey READ loginFormKey CONSTANT)
  Q_PROPERTY(TextEditingController* personalIdController READ personalIdController CONSTANT)
  Q_PROPERTY(TextEditingController* passwordController READ passwordController CONSTANT)
public:
  LoginController();

  QString personalId;
  QString password;

  // Registration hook: the listeners that keep personalId and password in step with their
  // fields, then the stored-student check, not waited for.
  void onInit() override;

  // Leaves for "/homePageView" when a student record is stored. A store that cannot be opened
  // fails the check.
  QCoro::Task<> checkLoginStatus();
  // Validates the form, signs in, stores the student and leads to the start screen; every
  // failure after the validation ends in the "Login Failed" snack bar.
  QCoro::Task<> login();
  // The button's action: login() without waiting for it.
  Q_INVOKABLE void startLogin();

  [[nodiscard]] bool isPasswordVisible() const { return m_isPasswordVisible; }
  void setPasswordVisible(bool visible);
  [[nodiscard]] bool isLoading() const { return m_isLoading; }
  [[nodiscard]] FormKey* loginFormKey() { return &m_loginFormKey; }
  [[nodiscard]] TextEditingController* personalIdController() { return &m_personalIdController; }
  [[nodiscard]] TextEditingController* passwordController() { return &m_passwordController; }
  [[nodiscard]] StudentService& studentService() { return m_studentService; }

Q_SIGNALS:
  void isPasswordVisibleChanged();
  void isLoadingChanged();
  void personalIdChanged();
  void passwordChanged();

private:
  void setLoading(bool loading);

  bool m_isPasswordVisible = false;
  FormKey m_loginFormKey;
  bool m_isLoading = false;
  TextEditingController m_personalIdController;
  TextEditingController m_passwordController;
  StudentService m_studentService;
};
