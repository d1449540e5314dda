#include "application.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include <cmath>
#include <cstdio>

#include "log.h"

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
  new QGuiApplication(g_argc, g_argv);  // lives until the process ends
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

}  // namespace engine
