#include "splash.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <QVariant>

#include "core/prefs.h"
#include "core/utils/theme_service.h"
#include "kit/assets.h"
#include "kit/async.h"
#include "kit/failure.h"
#include "kit/log.h"
#include "kit/navigator.h"
#include "kit/registry.h"

namespace {
std::chrono::milliseconds g_wait{0};
}

SplashFuturePageState::SplashFuturePageState(QObject* parent) : QObject(parent) {
  build();
}

void SplashFuturePageState::setWaitForTesting(std::chrono::milliseconds wait) { g_wait = wait; }

void SplashFuturePageState::initState() { kit::startDetached(_navigateToNextPage()); }

void SplashFuturePageState::build() {
  const ThemeController* theme = kit::Registry::instance().find<ThemeController>();
  const bool dark = theme && theme->isDarkMode();
  const QString file = dark ? QStringLiteral("assets/icons/data_dark.json") : QStringLiteral("assets/icons/data_en.json");
  m_source = kit::assets::url(file);
  m_natural = kit::assets::lottieSize(file);
  // Dark: at its own size; light: in a box of 500 × 500.
  m_size = dark ? m_natural : QSizeF(500, 500);
  Q_EMIT built();
}

QCoro::Task<> SplashFuturePageState::_navigateToNextPage() {
  const QPointer<SplashFuturePageState> self(this);
  {
    // A precise timer: a coarse one may end up to 5 % early.
    QTimer wait;
    wait.setTimerType(Qt::PreciseTimer);
    wait.setSingleShot(true);
    wait.start(g_wait.count() > 0 ? g_wait : kWait);
    // The page may go first (the application is closing): the wait ends with it, so that this
    // routine is never left suspended on a timer that no event loop will run.
    QObject::connect(this, &QObject::destroyed, &wait, [&wait] {
      QTimerEvent due(wait.timerId());
      QCoreApplication::sendEvent(&wait, &due);
    });
    co_await wait;
  }
  // The page went without this routine (the application is closing): nothing to decide.
  if (!self) co_return;
  try {
    const std::optional<qint64> studentId = prefs().getInt(QStringLiteral("student_id"));
    if (!studentId) {
      kit::Navigator::instance().offAllNamed(QStringLiteral("/loginView"));
      co_return;
    }
    const Student student = co_await studentService.getStudentInfo(*studentId);
    kit::Navigator::instance().offAllNamed(QStringLiteral("/homePageView"), QVariant::fromValue(student));
  } catch (...) {
    kit::console() << QStringLiteral("Error: ") + kit::printedForm(std::current_exception());
    kit::Navigator::instance().offAllNamed(QStringLiteral("/loginView"));
  }
}
