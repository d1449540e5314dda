// The video player as the lesson page places it: the speed row and libmpv's own rate, the
// loading look giving way when the open completes (also for an address that does not play),
// a player removed before its open completes, the controls by the keyboard and full screen.
#include <QtTest>

#include <QDirIterator>
#include <QSignalSpy>

#include "fake_server.h"
#include "kit/theme.h"
#include "video_fixture.h"

using namespace video_test;

namespace {
// Threads of libmpv cores (they are named "mpv/..." or after the core's parts).
int mpvThreads() {
  int count = 0;
  QDirIterator tasks(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
  while (tasks.hasNext()) {
    QFile comm(tasks.next() + QStringLiteral("/comm"));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("mpv")) ++count;
  }
  return count;
}
}  // namespace

class VideoPlayerTest : public QObject {
  Q_OBJECT
  std::unique_ptr<PlayerHost> m_host;
  std::unique_ptr<SilentServer> m_silent;
  std::unique_ptr<test_support::FakeServer> m_server;

  PlayerHost& host() { return *m_host; }

  void chooseSpeed(const QString& label) {
    QVERIFY(host().click("speedButton"));
    QTRY_VERIFY(host().findVisible("speedChoice_" + label));
    // The menu's opening transition holds clicks back until it has ended.
    QQuickItem* menuItem = host().findVisible("speedChoice_" + label);
    QTRY_VERIFY(menuItem->window() && menuItem->opacity() == 1.0);
    QVERIFY(host().click("speedChoice_" + label));
  }

private Q_SLOTS:
  void initTestCase() {
    m_silent = std::make_unique<SilentServer>();
    QVERIFY(m_silent->start());
    m_server = std::make_unique<test_support::FakeServer>(test_support::TestCertificate::first());
    QVERIFY(m_server->start());
    qputenv("BRENVALE_CA_FILE", test_support::TestCertificate::first().certFile.toUtf8());
  }
  void init() { m_host = std::make_unique<PlayerHost>(); }
  void cleanup() { m_host.reset(); }

  void platformPlayerYieldsTheCustomPlayerWithTheSameAddress() {
    const QString url = m_silent->url("/lesson.mp4");
    QVERIFY(host().placePlayer(url, 500));
    QQuickItem* platform = host().find("platformVideoPlayer");
    QQuickItem* custom = host().find("customVideoPlayer");
    QVERIFY(platform && custom);
    QCOMPARE(custom->parentItem(), platform);
    QCOMPARE(custom->property("videoUrl").toString(), url);
    QCOMPARE(platform->width(), 500.0);
    QCOMPARE(custom->width(), 500.0);
    // The player's own height: the loading box and the speed row.
    QQuickItem* row = host().find("speedRow");
    QCOMPARE(platform->height(), host().find("videoArea")->height() + row->height());
  }

  void speedFaceAndTheCoresRate_data() {
    QTest::addColumn<bool>("whileLoading");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("face");
    QTest::addColumn<double>("rate");
    QTest::newRow("1.5x after the open") << false << "1.5x" << "1.5" << 1.5;
    QTest::newRow("0.5x after the open") << false << "0.5x" << "0.5" << 0.5;
    QTest::newRow("2.0x after the open") << false << "2.0x" << "2.0" << 2.0;
    QTest::newRow("1.5x while loading") << true << "1.5x" << "1.5" << 1.5;
    QTest::newRow("Normal while loading") << true << "1.0x (Normal)" << "1.0" << 1.0;
  }
  void speedFaceAndTheCoresRate() {
    QFETCH(bool, whileLoading);
    QFETCH(QString, choice);
    QFETCH(QString, face);
    QFETCH(double, rate);
    QVERIFY(host().placePlayer(m_silent->url("/lesson.mp4")));
    QCOMPARE(host().text("speedButton"), QStringLiteral("1.0"));
    QVERIFY(host().findVisible("speedLabel"));
    QCOMPARE(host().text("speedLabel"), QStringLiteral("Speed: "));
    if (whileLoading) {
      // Nothing has run yet: the output is still being asked of the host, so the open waits.
      QVERIFY(host().player());
      QVERIFY(!host().state()->isInitialized());
      host().state()->_changePlaybackSpeed(choice == "1.5x" ? 1.5 : 1.0);
      QVERIFY(host().findVisible("videoLoadingAnimation"));
    } else {
      QTRY_VERIFY(host().state()->isInitialized());
      // The menu: four entries on the secondary colour, none marked as the current one.
      QVERIFY(host().click("speedButton"));
      QTRY_VERIFY(host().findVisible("speedMenuBackground"));
      QCOMPARE(host().findVisible("speedMenuBackground")->property("color").value<QColor>(), lightTheme().secondary);
      for (const char* label : {"0.5x", "1.0x (Normal)", "1.5x", "2.0x"}) {
        QQuickItem* entry = host().findVisible(QStringLiteral("speedChoice_") + label);
        QVERIFY2(entry, label);
        QVERIFY(!entry->property("highlighted").toBool());
        QVERIFY(!entry->property("checked").toBool());
      }
      QTest::keyClick(host().window(), Qt::Key_Escape);
      QTRY_VERIFY(!host().findVisible("speedMenuBackground"));
      QCOMPARE(host().text("speedButton"), QStringLiteral("1.0"));  // closed without a choice
      chooseSpeed(choice);
    }
    QTRY_COMPARE(host().text("speedButton"), face);
    QTRY_COMPARE(host().mpvDouble("speed"), rate);
    QTRY_COMPARE(host().player()->rate(), rate);
    QTRY_VERIFY(host().state()->isInitialized());
    QCOMPARE(host().mpvDouble("speed"), rate);
  }

  void loadingGivesWayWhenTheOpenCompletes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("plays");
    // The server takes the request and never answers: the open has completed, the video has not
    // loaded.
    QTest::newRow("still loading") << "silent" << true;
    QTest::newRow("not found") << "/missing.mp4" << false;
    QTest::newRow("not a video") << "/page.html" << false;
  }
  void loadingGivesWayWhenTheOpenCompletes() {
    QFETCH(QString, path);
    QFETCH(bool, plays);
    m_server->script("/page.html", test_support::ScriptedAnswer::with(200, "text/html", "<html>no video</html>"));
    const int acceptedBefore = m_silent->accepted;
    const QString url = path == "silent" ? m_silent->url("/lesson.mp4") : m_server->baseUrl() + path;
    QVERIFY(host().placePlayer(url));
    QQuickItem* area = host().find("videoArea");
    QVERIFY(host().findVisible("videoLoadingAnimation"));
    QCOMPARE(area->height(), host().find("videoLoadingAnimation")->height());
    QCOMPARE(host().find("videoLoadingAnimation")->width(), 200.0);  // the file's own size
    QCOMPARE(host().find("videoLoadingBox")->width(), area->width());
    QVERIFY(!host().find("videoView"));

    QTRY_VERIFY(host().state()->isInitialized());
    QTRY_VERIFY(host().findVisible("videoView"));
    QVERIFY(!host().findVisible("videoLoadingAnimation"));
    QCOMPARE(area->height(), area->width() * 9 / 16);
    QCOMPARE(host().find("videoView")->width(), area->width());
    if (plays) {
      // The view came while the address was still being read.
      QTRY_VERIFY(m_silent->accepted > acceptedBefore);
      QVERIFY(host().linesStartingWith("Error playing video: ").isEmpty());
    } else {
      QTRY_COMPARE(host().linesStartingWith("Error playing video: ").size(), 1);
      QVERIFY(host().findVisible("videoView"));
    }
    QVERIFY(host().linesStartingWith("Error opening video: ").isEmpty());
    QVERIFY(host().linesStartingWith("Error initializing video library: ").isEmpty());
  }

  void removedBeforeTheOpenCompletesFreesThePlayerAfterIt() {
    const int threadsBefore = mpvThreads();
    QVERIFY(host().placePlayer(m_silent->url("/lesson.mp4")));
    QPointer<platform::video::Player> player = host().player();
    QVERIFY(player);
    QVERIFY(!host().state()->isInitialized());
    QVERIFY(mpvThreads() > threadsBefore);
    // Removed at once: the output is still being asked of the host, the open waits for it.
    host().removePlayer();
    QVERIFY(player);  // the release waits for the open
    QTRY_COMPARE(host().linesStartingWith("Error opening video: ").size(), 1);
    QVERIFY(host().linesStartingWith("Error opening video: ").first().contains("dispose"));
    QTRY_VERIFY(!player);
    // The output went back to the host with the player, and the core's threads have ended.
    QTRY_COMPARE(host().disposed, host().created);
    QTRY_COMPARE(mpvThreads(), threadsBefore);
    QCOMPARE(host().linesStartingWith("Error opening video: ").size(), 1);
    QVERIFY(host().linesStartingWith("Unhandled Exception").isEmpty());
  }

  void removedWhilePlayingFreesThePlayer() {
    const int threadsBefore = mpvThreads();
    QVERIFY(host().placePlayer(m_silent->url("/lesson.mp4")));
    QTRY_VERIFY(host().state()->isInitialized());
    QPointer<platform::video::Player> player = host().player();
    host().removePlayer();
    QTRY_VERIFY(!player);
    QTRY_COMPARE(host().disposed, host().created);
    QTRY_COMPARE(mpvThreads(), threadsBefore);
    QVERIFY(host().linesStartingWith("Error opening video: ").isEmpty());
  }

  void everyControlIsReachedWithTheKeyboard() {
    QVERIFY(host().placePlayer(m_silent->url("/lesson.mp4")));
    QTRY_VERIFY(host().findVisible("videoView"));
    host().window()->requestActivate();
    QSet<QString> reached;
    QStringList names;
    for (int i = 0; i < 12; ++i) {
      QTest::keyClick(host().window(), Qt::Key_Tab);
      if (QQuickItem* focused = host().window()->activeFocusItem()) {
        reached << focused->objectName();
        names << focused->objectName() + "=" + host().accessibleName(focused->objectName());
      }
    }
    for (const char* control : {"playPauseButton", "muteButton", "volumeSlider", "fullScreenButton", "speedButton"})
      QVERIFY2(reached.contains(control), qPrintable(names.join(", ")));
    // Without a previous or next video those two are off and out of the way.
    QVERIFY(!host().find("previousButton")->isEnabled());
    QVERIFY(!host().find("nextButton")->isEnabled());
  }

  void fullScreenInAndOutWithEscape() {
    QVERIFY(host().placePlayer(m_silent->url("/lesson.mp4")));
    QTRY_VERIFY(host().findVisible("videoView"));
    QQuickItem* view = host().find("videoView");
    QQuickItem* content = host().find("videoViewContent");
    QCOMPARE(content->parentItem(), view);
    QVERIFY(host().click("fullScreenButton"));
    QTRY_COMPARE(content->parentItem(), host().window()->contentItem());
    QCOMPARE(content->width(), host().window()->contentItem()->width());
    QCOMPARE(content->height(), host().window()->contentItem()->height());
    QCOMPARE(host().accessibleName("fullScreenButton"), QStringLiteral("Exit full screen"));
    QVERIFY(host().find("fullScreenButton")->hasActiveFocus());
    QTest::keyClick(host().window(), Qt::Key_Escape);
    QTRY_COMPARE(content->parentItem(), view);
    QCOMPARE(content->width(), view->width());
    QCOMPARE(host().accessibleName("fullScreenButton"), QStringLiteral("Full screen"));
    // In and out again with the keyboard alone.
    QTest::keyClick(host().window(), Qt::Key_Space);
    QTRY_COMPARE(content->parentItem(), host().window()->contentItem());
    QTest::keyClick(host().window(), Qt::Key_Escape);
    QTRY_COMPARE(content->parentItem(), view);
  }

  void creationFailurePrintsTheLibraryLineAndKeepsLoading() {
    // A library that cannot be loaded: the player cannot be made.
    platform::VideoLibrary::reset();
    platform::VideoLibrary::setBuiltInNamesForTesting({"nothing-here.so"});
    qputenv("LIBMPV_LIBRARY_PATH", "/nonexistent/libmpv.so");
    QVERIFY(host().placePlayer(m_silent->url("/lesson.mp4")));
    QTRY_COMPARE(host().linesStartingWith("Error initializing video library: ").size(), 1);
    QVERIFY(host().linesStartingWith("Error initializing video library: Exception: ").size() == 1);
    QVERIFY(host().findVisible("videoLoadingAnimation"));
    QVERIFY(!host().state()->player());
    // The speed menu still answers: its face changes, there is no rate to set.
    host().state()->_changePlaybackSpeed(1.5);
    QCOMPARE(host().text("speedButton"), QStringLiteral("1.5"));
    host().removePlayer();
    qunsetenv("LIBMPV_LIBRARY_PATH");
    platform::VideoLibrary::setBuiltInNamesForTesting({"libmpv-2.dll", "mpv-2.dll", "mpv-1.dll", "libmpv.so.2", "libmpv.so.1"});
    platform::VideoLibrary::ensureInitialized();
    QVERIFY(host().linesStartingWith("Unhandled Exception").isEmpty());
  }
};

QTEST_MAIN(VideoPlayerTest)
#include "tst_video_player.moc"
