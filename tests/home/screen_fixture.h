// The real application in-process with its real QML pages offscreen, against a scripted back-end
// over HTTPS (pictures included), opened on the home screen; with helpers to find, click and drag.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QtTest>

#include <functional>

#include "app_run.h"
#include "features/home/data/models/student_model.h"
#include "home_fixture.h"
#include "kit/sizing.h"

namespace home_test {

// A red square picture as PNG bytes.
inline QByteArray pngBytes() {
  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

class Screen {
public:
  explicit Screen(const QString& home) : run(home) {}

  bool start(QSize size) {
    run.start();
    if (!run.waitForRoot()) {
      qWarning("start-up failed:\n%s", qPrintable(run.lines.join('\n')));
      return false;
    }
    resize(size);
    return true;
  }
  void resize(QSize size) {
    window()->resize(size);
    QTRY_COMPARE(kit::Sizing::instance().width(), qreal(size.width()));
    QTRY_COMPARE(kit::Sizing::instance().height(), qreal(size.height()));
  }
  // Opens the home screen as the start screen does (with the student) or as the login
  // controller's shortcut does (without).
  void openHome(std::optional<Student> student) {
    kit::Navigator::instance().offAllNamed("/homePageView",
                                           student ? QVariant::fromValue(*student) : QVariant());
  }

  QQuickWindow* window() const { return run.binding->window(); }
  // Searches the whole window, drawers and menus included.
  QQuickItem* find(const QString& name) const { return fake::findItem(window()->contentItem(), name); }
  // The visible one, when several frames or pages carry the name for a moment.
  QQuickItem* findVisible(const QString& name) const { return fake::findVisibleItem(window()->contentItem(), name); }
  // The home frame's drawer (a popup, not an item).
  QObject* drawer() const {
    QQuickItem* frame = findVisible("homeFrame");
    return frame ? frame->findChild<QObject*>("schoolDrawer") : nullptr;
  }
  qreal drawerPosition() const {
    QObject* d = drawer();
    return d ? d->property("position").toReal() : -1;
  }
  QString text(const QString& name) const {
    QQuickItem* item = findVisible(name);
    return item ? item->property("text").toString() : QStringLiteral("<%1 not shown>").arg(name);
  }
  bool click(const QString& name) const {
    QQuickItem* item = findVisible(name);
    if (!item) return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    return true;
  }
  // A slow downward drag that starts on the named item.
  bool drag(const QString& name, int distance) const {
    QQuickItem* item = findVisible(name);
    if (!item) return false;
    QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(window(), Qt::LeftButton, {}, at);
    for (int moved = 0; moved < distance; moved += 10) {
      at.ry() += 10;
      QTest::mouseMove(window(), at, 16);
    }
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at, 16);
    return true;
  }

  // A slow drag from the window's start edge (the right one in right to left) inwards.
  void edgeDrag(int distance, bool rightToLeft = false) const {
    const int w = window()->width();
    QPoint at(rightToLeft ? w - 3 : 3, window()->height() / 2);
    QTest::mousePress(window(), Qt::LeftButton, {}, at);
    for (int moved = 0; moved < distance; moved += 10) {
      at.rx() += rightToLeft ? -10 : 10;
      QTest::mouseMove(window(), at, 16);
    }
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at, 16);
  }
  void key(Qt::Key k) const { QTest::keyClick(window(), k); }
  [[nodiscard]] QQuickItem* focused() const { return window()->activeFocusItem(); }
  // The visible items whose accessible name is name, wherever they are in the window.
  [[nodiscard]] QList<QQuickItem*> withAccessibleName(const QString& name) const {
    QList<QQuickItem*> found;
    collectNamed(window()->contentItem(), name, found);
    return found;
  }
  static void collectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    if (!item || !item->isVisible()) return;
    if (QQmlContext* context = qmlContext(item)) {
      if (QQmlProperty::read(item, QStringLiteral("Accessible.name"), context).toString() == name) found << item;
    }
    for (QQuickItem* child : item->childItems()) collectNamed(child, name, found);
  }
  // The part of the window the item covers, and the bounding box of what differs there from
  // the background colour, in scene coordinates.
  [[nodiscard]] QRectF paintedBox(QQuickItem* item, const QColor& background) const {
    const QImage image = window()->grabWindow();
    const qreal dpr = image.devicePixelRatio();
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    QRect box;
    for (int y = int(area.top() * dpr); y < int(area.bottom() * dpr); ++y)
      for (int x = int(area.left() * dpr); x < int(area.right() * dpr); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                std::abs(c.blue() - background.blue()) > 48)
          box |= QRect(x, y, 1, 1);
      }
    return QRectF(box.x() / dpr, box.y() / dpr, box.width() / dpr, box.height() / dpr);
  }

  fake::AppRun run;
};

}  // namespace home_test
