// The application run in-process (scripted host, offscreen window) against the scripted fake
// server, with ways to find, click and type into the items of its real QML pages.
#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <chrono>

#include "app_run.h"
#include "fake_server.h"
#include "features/view/splash.h"
#include "kit/navigator.h"

namespace signin_test {

class Screens {
public:
  // splashWait: how long the start screen waits (zero: its real four seconds).
  Screens(const QString& home, const test_support::FakeServer& server,
          std::chrono::milliseconds splashWait = std::chrono::milliseconds(10))
      : run(home) {
    qputenv("BRENVALE_BASE_URL", server.baseUrl().toUtf8());
    SplashFuturePageState::setWaitForTesting(splashWait);
  }
  ~Screens() { SplashFuturePageState::setWaitForTesting(std::chrono::milliseconds(0)); }

  // False (with the console lines as a warning) when the application did not start.
  bool start() {
    run.start();
    if (run.waitForRoot()) return true;
    qWarning("%s", qPrintable(run.lines.join('\n')));
    for (const auto& c : run.host.calls()) qWarning("call %s %s", qPrintable(c.channel), qPrintable(c.method));
    return false;
  }
  [[nodiscard]] QQuickWindow* window() const { return run.binding->window(); }
  [[nodiscard]] QQuickItem* item(const QString& name) const { return run.item(name); }
  // The item of that name inside the current page only (a leaving page may still be there).
  [[nodiscard]] QQuickItem* onPage(const QString& pageName, const QString& name) const {
    return fake::findItem(item(pageName), name);
  }
  [[nodiscard]] QStringList stack() const { return kit::Navigator::instance().stackNames(); }

  static QPoint centre(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
  }
  void click(QQuickItem* item) const { QTest::mouseClick(window(), Qt::LeftButton, {}, centre(item)); }
  void type(const QString& text) const {
    for (const QChar c : text) QTest::keyClick(window(), c.toLatin1());
  }
  void key(Qt::Key k) const { QTest::keyClick(window(), k); }

  fake::AppRun run;
};

}  // namespace signin_test
