// The desktop's screen saver (org.freedesktop.ScreenSaver) on the test's private session bus,
// on a connection of its own, recording what it is asked.
#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QSet>

namespace video_test {

class FakeScreenSaver : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
  FakeScreenSaver() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-screen-saver"))) {}
  ~FakeScreenSaver() override {
    stop();
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-screen-saver"));
  }
  bool start() {
    return m_bus.isConnected() &&
           m_bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this, QDBusConnection::ExportAllSlots) &&
           m_bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
  }
  void stop() {
    m_bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    m_bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
  }

  // Cookies held now; every call in order ("Inhibit <app>", "UnInhibit <cookie>").
  QSet<uint> held;
  QStringList calls;

public Q_SLOTS:
  uint Inhibit(const QString& application, const QString& reason) {
    const uint cookie = m_next++;
    held.insert(cookie);
    calls << QStringLiteral("Inhibit %1: %2").arg(application, reason);
    return cookie;
  }
  void UnInhibit(uint cookie) {
    held.remove(cookie);
    calls << QStringLiteral("UnInhibit %1").arg(cookie);
  }

private:
  QDBusConnection m_bus;
  uint m_next = 41;
};

}  // namespace video_test
