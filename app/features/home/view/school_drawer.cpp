/*
 * SchoolDrawerActions holds the drawer's actions as static calls, which push screens by path or by
 * route name. Signing out runs detached: it tells the back-end, then clears the stored student and
 * replaces the navigation stack with the login route.
 */
#include "school_drawer.h"

#include "core/Routes/app_routes.h"
#include "core/prefs.h"
#include "core/services/student_service.h"
#include "kit/async.h"
#include "kit/log.h"
#include "kit/navigator.h"

namespace {

// Both keys are removed before the navigation happens, so the login screen never sees a stored
// student.
QCoro::Task<> signOutLocally() {
  co_await prefs().remove(QStringLiteral("student_data"));
  co_await prefs().remove(QStringLiteral("student_id"));
  kit::console() << QStringLiteral("Logged out");
  kit::Navigator::instance().offAllNamed(QStringLiteral("/loginView"));
}

}  // namespace

void SchoolDrawerActions::openMessages(qint64 studentId) {
  kit::Navigator::instance().to(QUrl(AppRoutes::kModuleRoot + QStringLiteral("features/home/view/MessagesPage.qml")),
                                {{QStringLiteral("studentId"), studentId}});
}

void SchoolDrawerActions::openProfile() { kit::Navigator::instance().toNamed(QStringLiteral("/profileView")); }

void SchoolDrawerActions::openSettings() { kit::Navigator::instance().toNamed(QStringLiteral("/settingsView")); }

void SchoolDrawerActions::signOut(const QString& personalId) { kit::startDetached(logout(personalId)); }

QCoro::Task<> SchoolDrawerActions::logout(QString personalId) {
  // The local sign-out cannot be awaited inside the catch handler, because co_await is not allowed
  // there. The flag therefore carries a failure out of the try block.
  bool done = false;
  try {
    StudentService studentService;
    co_await studentService.logout(personalId);
    co_await signOutLocally();
    done = true;
  } catch (...) {
    // Not shown: the failure path below signs out locally again.
  }
  // If the back-end call fails, this is the only local sign-out. If the first local sign-out
  // itself failed, it runs again from the start. A failure in this second attempt leaves the
  // detached task uncaught.
  if (!done) co_await signOutLocally();
}
