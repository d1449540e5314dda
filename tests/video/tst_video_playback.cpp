// Real playback of the local back-end's seeded lesson video over HTTPS, trusting its
// certificate through BRENVALE_CA_FILE as the back-end client does: pictures arrive in the video
// item, the position advances, pause stops it, the display is kept awake only while it plays,
// playback pauses when the application is suspended and stays paused; a certificate the
// client does not trust gives no picture.
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <qpa/qwindowsysteminterface.h>

#include "backend_fixture.h"
#include "fake_screen_saver.h"
#include "fake_server.h"
#include "video_fixture.h"

using namespace video_test;

namespace {

// The distinct colours in the item's area of the window, counted up to a few.
int coloursIn(QQuickWindow* window, QQuickItem* item) {
  const QImage image = window->grabWindow();
  const qreal dpr = image.devicePixelRatio();
  const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  QSet<QRgb> colours;
  // Above the controls bar, which is drawn over the picture.
  for (int y = int(area.top() * dpr) + 2; y < int((area.top() + area.height() * 0.6) * dpr); y += 7)
    for (int x = int(area.left() * dpr) + 2; x < int(area.right() * dpr) - 2; x += 7) {
      colours.insert(image.pixel(x, y) & 0xFFF0F0F0);
      if (colours.size() > 8) return int(colours.size());
    }
  return int(colours.size());
}

// The distinct colours along one row of the item's area, at a fraction of its height.
int coloursInRow(QQuickWindow* window, QQuickItem* item, qreal fraction) {
  const QImage image = window->grabWindow();
  const qreal dpr = image.devicePixelRatio();
  const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  const int y = int((area.top() + area.height() * fraction) * dpr);
  QSet<QRgb> colours;
  for (int x = int(area.left() * dpr); x < int(area.right() * dpr); x += 2) colours.insert(image.pixel(x, y) & 0xFFF0F0F0);
  return int(colours.size());
}

}  // namespace

class VideoPlaybackTest : public QObject {
  Q_OBJECT
  backend_test::BackendServer m_backend;
  QString m_videoUrl;
  std::unique_ptr<PlayerHost> m_host;
  std::unique_ptr<FakeScreenSaver> m_saver;

  PlayerHost& host() { return *m_host; }

  // A round trip through the player's core: every event the core sent before it has been
  // handled once it is back.
  void coreSentinel() {
    platform::video::Player* player = host().player();
    const double rate = player->rate();
    player->setRate(rate == 1.0 ? 1.0001 : 1.0);
    QTRY_VERIFY(player->rate() != rate);
    player->setRate(1.0);
    QTRY_COMPARE(player->rate(), 1.0);
  }

private Q_SLOTS:
  void initTestCase() {
    QString error;
    QVERIFY2(m_backend.start(&error), qPrintable(error));
    // The seeded lesson as the back-end lists it.
    const backend_test::Answer answer =
        m_backend.post("/get_lessons_for_subject_and_class.php", {{"subject", "Mathematics"}, {"class_id", "1"}});
    QCOMPARE(answer.status, 200);
    const QJsonArray lessons = QJsonDocument::fromJson(answer.body).array();
    QVERIFY(!lessons.isEmpty());
    m_videoUrl = lessons.first().toObject().value("video_url").toString();
    QVERIFY2(m_videoUrl.startsWith("https://127.0.0.1:"), qPrintable(m_videoUrl));
  }
  void init() {
    qputenv("BRENVALE_CA_FILE", m_backend.caFile().toUtf8());
    m_saver = std::make_unique<FakeScreenSaver>();
    QVERIFY(m_saver->start());
    m_host = std::make_unique<PlayerHost>();
  }
  void cleanup() {
    m_host.reset();
    m_saver.reset();
  }

  void playsTheLessonVideoOverHttps() {
    QVERIFY(host().placePlayer(m_videoUrl));
    QTRY_VERIFY(host().state()->isInitialized());
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    QQuickItem* output = host().find("videoOutput");
    QVERIFY(output);
    // Pictures: the area is more than one colour (it is uniformly black before the first).
    QTRY_VERIFY_WITH_TIMEOUT(coloursIn(host().window(), output) > 3, 5000);
    qInfo("first picture %lld ms after the open", sinceOpen.elapsed());
    // Upright: the test picture's rainbow band (many colours in a row) lies low, its plain
    // colour bars high.
    QTRY_VERIFY(coloursInRow(host().window(), output, 0.85) > 2 * coloursInRow(host().window(), output, 0.15));
    platform::video::Player* player = host().player();
    QTRY_VERIFY(player->position() > 0.3);
    QVERIFY(player->playing());
    QTRY_COMPARE(m_saver->held.size(), 1);
    const double before = player->position();
    QTRY_VERIFY(player->position() > before);

    // Pause from the controls: the position stays, the display may sleep.
    QVERIFY(host().showControls());
    QVERIFY(host().click("playPauseButton"));
    QTRY_VERIFY(player->paused());
    QTRY_VERIFY(m_saver->held.isEmpty());
    coreSentinel();
    const double pausedAt = player->position();
    QTest::qWait(600);  // time for the video to move on, if it still played
    coreSentinel();
    QCOMPARE(player->position(), pausedAt);
    QCOMPARE(host().accessibleName("playPauseButton"), QStringLiteral("Play"));

    // Playing again, then the application is suspended: paused, and it stays paused.
    QVERIFY(host().showControls());
    QVERIFY(host().click("playPauseButton"));
    QTRY_VERIFY(player->playing());
    QTRY_COMPARE(m_saver->held.size(), 1);
    QWindowSystemInterface::handleApplicationStateChanged(Qt::ApplicationSuspended);
    QTRY_VERIFY(player->paused());
    QTRY_VERIFY(m_saver->held.isEmpty());
    QWindowSystemInterface::handleApplicationStateChanged(Qt::ApplicationActive);
    QCoreApplication::processEvents();
    coreSentinel();
    QVERIFY(player->paused());
    QVERIFY(m_saver->held.isEmpty());

    // The page goes while playing: the display is let go.
    QVERIFY(host().showControls());
    QVERIFY(host().click("playPauseButton"));
    QTRY_COMPARE(m_saver->held.size(), 1);
    host().removePlayer();
    QTRY_VERIFY(m_saver->held.isEmpty());
    QVERIFY(host().linesStartingWith("Error").isEmpty());
  }

  void playsOnWhileTheWindowIsResized() {
    QVERIFY(host().placePlayer(m_videoUrl, 640));
    QQuickItem* output = nullptr;
    QTRY_VERIFY((output = host().find("videoOutput")));
    QTRY_VERIFY_WITH_TIMEOUT(coloursIn(host().window(), output) > 3, 5000);
    platform::video::Player* player = host().player();
    for (int width : {320, 900, 480, 700}) {
      host().page->setWidth(width);
      QTRY_COMPARE(output->width(), qreal(width));
      QCOMPARE(output->height(), width * 9.0 / 16.0);
      QTRY_VERIFY(coloursIn(host().window(), output) > 3);
    }
    QVERIFY(player->playing() || player->position() > 1.0);
    QVERIFY(host().linesStartingWith("Error").isEmpty());
  }

  void anUntrustedCertificateGivesNoPicture() {
    // The client trusts another authority than the one that signed the back-end's certificate.
    qputenv("BRENVALE_CA_FILE", test_support::TestCertificate::first().certFile.toUtf8());
    QVERIFY(host().placePlayer(m_videoUrl));
    QTRY_VERIFY(host().state()->isInitialized());
    QTRY_COMPARE(host().linesStartingWith("Error playing video: ").size(), 1);
    QQuickItem* output = host().find("videoOutput");
    QVERIFY(output);
    QCOMPARE(coloursIn(host().window(), output), 1);
    QVERIFY(!host().player()->playing());
    QVERIFY(m_saver->held.isEmpty());
    QVERIFY(host().linesStartingWith("Error opening video: ").isEmpty());
  }
};

QTEST_MAIN(VideoPlaybackTest)
#include "tst_video_playback.moc"
