// The real application in-process with its real QML pages offscreen, against a scripted back-end
// over HTTPS (pictures included), opened on the home screen; with helpers to find, click and drag.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QQuickWindow>
#include <QTcpSocket>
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

// Forwards connections to a plain-HTTP server, holding back those whose request line names
// heldPath until release(): an answer that arrives when the test wants it.
class HoldingProxy : public QTcpServer {
public:
  HoldingProxy(quint16 upstream, QByteArray heldPath) : m_upstream(upstream), m_held(std::move(heldPath)) {}
  [[nodiscard]] QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
  void release() {
    const auto pending = std::move(m_pending);
    m_pending.clear();
    for (const auto& forward : pending) forward();
  }
  [[nodiscard]] int held() const { return int(m_pending.size()); }

protected:
  void incomingConnection(qintptr descriptor) override {
    auto* client = new QTcpSocket(this);
    client->setSocketDescriptor(descriptor);
    auto* upstream = new QTcpSocket(this);
    auto buffer = std::make_shared<QByteArray>();
    auto connected = std::make_shared<bool>(false);
    auto decided = std::make_shared<bool>(false);
    const quint16 port = m_upstream;
    auto forward = [upstream, port] { upstream->connectToHost(QHostAddress::LocalHost, port); };
    connect(upstream, &QTcpSocket::connected, upstream, [upstream, buffer, connected] {
      *connected = true;
      upstream->write(*buffer);
      buffer->clear();
    });
    connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
    connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
    connect(client, &QTcpSocket::disconnected, upstream, [upstream] { upstream->disconnectFromHost(); });
    connect(client, &QTcpSocket::readyRead, client, [this, client, upstream, buffer, connected, decided, forward] {
      const QByteArray data = client->readAll();
      if (*connected) {
        upstream->write(data);
        return;
      }
      buffer->append(data);
      if (*decided || !buffer->contains("\r\n")) return;
      *decided = true;
      if (buffer->left(buffer->indexOf("\r\n")).contains(m_held))
        m_pending.append(forward);
      else
        forward();
    });
  }

private:
  quint16 m_upstream;
  QByteArray m_held;
  QList<std::function<void()>> m_pending;
};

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
  QQuickItem* findVisible(const QString& name) const { return findVisibleIn(window()->contentItem(), name); }
  static QQuickItem* findVisibleIn(QQuickItem* item, const QString& name) {
    if (!item || !item->isVisible()) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
      if (QQuickItem* found = findVisibleIn(child, name)) return found;
    return nullptr;
  }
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

  fake::AppRun run;
};

}  // namespace home_test
