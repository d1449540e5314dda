#include "login_controller.h"

#include <QColor>
#include <QPointer>
#include <QCoroTimer>
#include <QTimer>

#include "kit/async.h"
#include "kit/failure.h"
#include "kit/navigator.h"
#include "kit/snack_bars.h"
#include "stores/preferences_store.h"

namespace {
QString text(const std::string& utf8) { return QString::fromStdString(utf8); }
}  // namespace

LoginController::LoginController() = default;

void LoginController::onInit() {
  kit::Controller::onInit();
  connect(&m_personalIdController, &TextEditingController::textChanged, this, [this] {
    personalId = m_personalIdController.text();
    Q_EMIT personalIdChanged();
  });
  connect(&m_passwordController, &TextEditingController::textChanged, this, [this] {
    password = m_passwordController.text();
    Q_EMIT passwordChanged();
  });
  kit::startDetached(checkLoginStatus());
}

QCoro::Task<> LoginController::checkLoginStatus() {
  // Answer after the page that registered this controller is built: the navigator cannot
  // replace a page while making it (the store is usually loaded and would answer at once).
  const QPointer<LoginController> self(this);
  QTimer turn;
  turn.setSingleShot(true);
  turn.start(0);
  co_await turn;
  if (!self) co_return;
  platform::PreferencesStore* store = co_await platform::PreferencesStore::getInstance();
  if (self && store->getString(QStringLiteral("student_data")))
    kit::Navigator::instance().offAllNamed(QStringLiteral("/homePageView"));
}

void LoginController::startLogin() { kit::startDetached(login()); }

QCoro::Task<> LoginController::login() {
  if (!m_loginFormKey.validate()) co_return;
  // The registry may delete this controller while a step is awaited (its route removed):
  // what is left then has nobody to report to.
  const QPointer<LoginController> self(this);
  setLoading(true);
  try {
    const qint64 studentId = co_await m_studentService.login(personalId, password);
    if (!self) co_return;
    platform::PreferencesStore* store = co_await platform::PreferencesStore::getInstance();
    co_await store->setInt(QStringLiteral("student_id"), studentId);
    if (!self) co_return;
    co_await store->setString(QStringLiteral("personal_id"), personalId);
    if (!self) co_return;
    const Student student = co_await m_studentService.getStudentInfo(studentId);
    if (!self) co_return;
    nlohmann::ordered_json record = student.toJson();
    record.erase("password");
    co_await store->setString(QStringLiteral("student_data"), text(record.dump()));
    co_await store->setInt(QStringLiteral("class_id"), student.classId);
    co_await store->setString(QStringLiteral("name"), student.name);
    co_await store->setString(QStringLiteral("email"), student.email);
    if (!self) co_return;
    co_await m_studentService.saveToken(studentId);
    if (!self) co_return;
    setLoading(false);
    // The route change releases this controller; nothing of it is used after this line.
    kit::Navigator::instance().offAllNamed(QStringLiteral("/quizCategoryView"));
    kit::SnackBars::instance().show(QStringLiteral("Login Success"), QStringLiteral("Welcome ") + student.name);
  } catch (...) {
    const QString printed = kit::printedForm(std::current_exception());
    kit::SnackBars::instance().show(QStringLiteral("Login Failed"), printed, QColor(0xF4, 0x43, 0x36),
                                    QColor(Qt::white));
    if (self) setLoading(false);
  }
}

void LoginController::setPasswordVisible(bool visible) {
  if (visible == m_isPasswordVisible) return;
  m_isPasswordVisible = visible;
  Q_EMIT isPasswordVisibleChanged();
}

void LoginController::setLoading(bool loading) {
  if (loading == m_isLoading) return;
  m_isLoading = loading;
  Q_EMIT isLoadingChanged();
}
