#include "view.h"

#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

#include <cmath>

namespace engine {

namespace {

// Qt Quick finds an item's Accessible properties through a lookup that it resolves once per
// process, on first use. A screen reader that is already listening looks at the window's items
// as soon as they are sized; if the QtQuick types are not registered by then, the lookup stays
// empty for the whole run and every control reads as unnamed. Importing QtQuick once before the
// first window exists registers them.
void registerQuickTypes() {
  static const bool registered = [] {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nQtObject {}", QUrl());
    return component.isReady();
  }();
  (void)registered;
}

}  // namespace

View::View(int width, int height) : m_window((registerQuickTypes(), std::make_unique<QQuickWindow>())) {
  // The host speaks physical pixels; Qt sizes windows in device-independent ones.
  const qreal ratio = m_window->devicePixelRatio() > 0 ? m_window->devicePixelRatio() : 1.0;
  m_window->resize(std::max(1, int(std::lround(width / ratio))),
                   std::max(1, int(std::lround(height / ratio))));
  // frameSwapped comes from the render thread under the threaded render loop.
  QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, this, [this] { frameDrawn(); },
                   Qt::QueuedConnection);
}

View::~View() = default;

void View::forceRedraw() {
  if (m_redrawPending) {
    return;
  }
  m_redrawPending = true;
  QMetaObject::invokeMethod(this, [this] { drawRequested(); }, Qt::QueuedConnection);
}

void View::drawRequested() {
  m_redrawPending = false;
  if (m_window->isExposed()) {
    m_window->update();  // frameSwapped reports the frame
    return;
  }
  // An unexposed window: grabbing renders the scene once, offscreen, which counts as the frame.
  const QImage frame = m_window->grabWindow();
  if (!frame.isNull()) {
    frameDrawn();
  }
}

void View::frameDrawn() {
  if (m_frameObserver) {
    m_frameObserver();
  }
}

void View::makeTopLevel(const char* title, int x, int y) {
  m_window->setTitle(QString::fromUtf8(title ? title : ""));
  m_window->setPosition(x, y);
}

void View::show() { m_window->show(); }

}  // namespace engine
