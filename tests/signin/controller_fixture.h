// What the login controller tests share: the engine's messenger stood in for, the scripted
// server as the back-end, preferences in a temporary folder and the route table at the login
// route; a controller registered as the login screen leaves it, and a sign-in through it.
#pragma once

#include <QtTest>

#include <memory>

#include "fake_host.h"
#include "fake_server.h"
#include "features/auth/controller/login_controller.h"
#include "signin_fixture.h"

namespace signin_test {

class ControllerFixture {
public:
  // Once per test program.
  bool start() {
    if (!server.start()) return false;
    qputenv("BRENVALE_BASE_URL", server.baseUrl().toUtf8());
    return true;
  }
  // Before each test: nothing recorded, nothing stored, at the login route, no snack bar.
  void reset() {
    server.clear();
    prefs = std::make_unique<PrefsInTempDir>();
    kit::Navigator::instance().reset();
    kit::Navigator::instance().setRoutes(AppRoutes::routes());
    kit::Navigator::instance().toNamed("/loginView");
    kit::SnackBars::instance().reset();
  }
  // After each test: the controller goes before the preferences it writes to.
  void clear() {
    kit::Registry::instance().reset();
    prefs.reset();
  }

  fake::Host host;  // first made, last gone: the app's messenger
  test_support::FakeServer server;
  std::unique_ptr<PrefsInTempDir> prefs;
};

// A controller as the login screen leaves it: registered, both fields filled in.
inline LoginController* registered(const QString& personalId = "20240001", const QString& password = "pass word") {
  auto* controller = kit::Registry::instance().put(new LoginController);
  controller->personalIdController()->setText(personalId);
  controller->passwordController()->setText(password);
  return controller;
}
// Runs login to its end with a form of two fields that pass, each checked once.
inline void signIn(LoginController* controller) {
  FakeField id(true), pw(true);
  controller->loginFormKey()->attach(&id);
  controller->loginFormKey()->attach(&pw);
  test_support::runTask(controller->login());
  QCOMPARE(id.validations, 1);
  QCOMPARE(pw.validations, 1);
}

}  // namespace signin_test
