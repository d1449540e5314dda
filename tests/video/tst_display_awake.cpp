// Keeping the display awake on Linux: the desktop's screen-saver inhibition over D-Bus when the
// session has one (held once, let go once, also when letting go comes before the answer), and
// quietly nothing when it has none.
#include <QtTest>

#include "fake_screen_saver.h"
#include "test_util.h"
#include "video/display_awake.h"

using platform::video::DisplayAwake;
using video_test::FakeScreenSaver;

class DisplayAwakeTest : public QObject {
  Q_OBJECT

  // A round trip to the fake screen saver: every call made before it has been handled after it.
  static void sentinel(FakeScreenSaver& saver) {
    const int before = int(saver.calls.size());
    QDBusMessage ping = QDBusMessage::createMethodCall("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                                       "org.freedesktop.ScreenSaver", "UnInhibit");
    ping << uint(0);
    QDBusConnection::sessionBus().call(ping, QDBus::BlockWithGui);
    QTRY_VERIFY(saver.calls.size() > before);
    saver.calls.removeLast();
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session"); }

  void heldWhileHeldAndLetGoOnce() {
    FakeScreenSaver saver;
    QVERIFY(saver.start());
    {
      DisplayAwake awake;
      awake.setHeld(true);
      awake.setHeld(true);
      QTRY_COMPARE(saver.held.size(), 1);
      QCOMPARE(saver.calls.size(), 1);
      QVERIFY(saver.calls.first().startsWith("Inhibit "));
      awake.setHeld(false);
      QTRY_VERIFY(saver.held.isEmpty());
      awake.setHeld(true);
      QTRY_COMPARE(saver.held.size(), 1);
    }
    // Going away lets go.
    QTRY_VERIFY(saver.held.isEmpty());
    sentinel(saver);
    QCOMPARE(saver.calls.size(), 4);
  }

  void lettingGoBeforeTheAnswerLetsGoWhenItComes() {
    FakeScreenSaver saver;
    QVERIFY(saver.start());
    {
      DisplayAwake awake;
      awake.setHeld(true);
      awake.setHeld(false);  // the Inhibit call is still on its way
    }
    QTRY_COMPARE(saver.calls.size(), 2);
    QVERIFY(saver.held.isEmpty());
    sentinel(saver);
    QCOMPARE(saver.calls.size(), 2);
  }

  void quietlyNothingWithoutAScreenSaver() {
    test_support::ConsoleCapture console;
    DisplayAwake awake;
    awake.setHeld(true);
    // The bus has answered (with "no such service") once a call made after it has come back.
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId"));
    QCoreApplication::processEvents();
    awake.setHeld(false);
    QVERIFY2(console.everything().isEmpty(), qPrintable(console.everything().join('\n')));
  }
};

QTEST_GUILESS_MAIN(DisplayAwakeTest)
#include "tst_display_awake.moc"
