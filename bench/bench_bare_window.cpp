// The yardstick for the start-up benchmark: a bare Qt Quick window with one Rectangle, made the
// way the engine makes its view (OpenGL, one QML engine, one window of 1280 x 720).
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static bool flagSet(const char* name) {
  const char* value = std::getenv(name);
  return value && std::strcmp(value, "1") == 0;
}

int main(int argc, char** argv) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  QGuiApplication app(argc, argv);
  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData("import QtQuick\nRectangle { color: \"white\" }", QUrl());
  QQuickWindow window;
  window.setTitle(QStringLiteral("bench_bare_window"));
  window.setPosition(10, 10);
  window.resize(1280, 720);
  auto* root = qobject_cast<QQuickItem*>(component.create());
  if (!root) return 1;
  root->setParentItem(window.contentItem());
  root->setSize(window.size());

  bool reported = false;
  QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&reported] {
    if (reported || !flagSet("BRENVALE_BENCH_FIRST_FRAME")) return;
    reported = true;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "bench_bare_window: first frame at %lld us\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    std::fflush(stderr);
    if (flagSet("BRENVALE_BENCH_EXIT_AFTER_FIRST_FRAME")) std::_Exit(0);
  }, Qt::QueuedConnection);
  window.show();
  return app.exec();
}
