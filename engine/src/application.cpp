#include "application.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QScreen>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "log.h"

Q_LOGGING_CATEGORY(lcEngineStartup, "brenvale.startup", QtInfoMsg)

namespace engine {

namespace {

// QGuiApplication keeps references to argc and argv for its whole life.
int g_argc = 1;
char g_programName[4096] = "brenvaleschool";
char* g_argv[] = {g_programName, nullptr};

void readProgramName() {
  // The real executable path lets Qt compute applicationDirPath() without a caller's argv.
  const QByteArray exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toLocal8Bit();
  if (!exe.isEmpty() && size_t(exe.size()) < sizeof g_programName) {
    std::snprintf(g_programName, sizeof g_programName, "%s", exe.constData());
  }
}

void chooseGraphicsApi() {
  // The video layer renders through libmpv's OpenGL API; Qt must pick OpenGL before any window.
  static bool chosen = false;
  if (!chosen) {
    chosen = true;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  }
}

}  // namespace

bool ensureApplication() {
  useTextAloneMessagePattern();
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    chooseGraphicsApi();
    return true;
  }
  if (QCoreApplication::instance()) {
    qCWarning(lcEngine, "engine: a non-GUI application object already exists");
    return false;
  }
  chooseGraphicsApi();
  readProgramName();
  traceStartup("engine: process running");
  new QGuiApplication(g_argc, g_argv);  // lives until the process ends
  traceStartup("engine: application made");
  return true;
}

unsigned int primaryScreenDpi() {
  if (!ensureApplication()) {
    return 96;
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double ratio = screen ? screen->devicePixelRatio() : 1.0;
  return static_cast<unsigned int>(std::lround(96.0 * ratio));
}

void traceStartup(const char* step) {
  if (!lcEngineStartup().isDebugEnabled()) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  qCDebug(lcEngineStartup, "%s at %lld us", step,
          static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

}  // namespace engine
