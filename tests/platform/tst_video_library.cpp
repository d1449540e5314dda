// Locating libmpv: the environment variable first, then the built-in names; once per process;
// the framed notice when nothing loads; a load begun early on a worker is what the
// initialisation waits for.
#include <QCoroTask>
#include <QtTest>

#include <utility>

#include "kit/failure.h"
#include "kit/log.h"
#include "video/video_library.h"

using platform::VideoLibrary;

namespace {
const QStringList kBuiltIn{"libmpv-2.dll", "mpv-2.dll", "mpv-1.dll", "libmpv.so.2", "libmpv.so.1"};
const QString kInstalled = QStringLiteral("/usr/lib/x86_64-linux-gnu/libmpv.so.2");
}  // namespace

class VideoLibraryTest : public QObject {
  Q_OBJECT
  QStringList m_lines;

  // The printed form of the initialisation's failure; empty when it succeeds. Awaited: through
  // the task that start-up awaits while its thread goes on with its events.
  static QString initialise(bool awaited = false) {
    QString failure;
    if (!awaited) {
      try {
        VideoLibrary::ensureInitialized();
      } catch (...) {
        failure = kit::printedForm(std::current_exception());
      }
      return failure;
    }
    QEventLoop loop;
    bool done = false;
    const auto run = [&]() -> QCoro::Task<> {
      try {
        co_await VideoLibrary::initialize();
      } catch (...) {
        failure = kit::printedForm(std::current_exception());
      }
      done = true;
      loop.quit();
    };
    QCoro::Task<> task = run();
    if (!done) loop.exec();
    return failure;
  }

  void checkMissingNotice() {
    QCOMPARE(m_lines.size(), 4);
    QCOMPARE(m_lines.first(), QString(80, '-'));
    QCOMPARE(m_lines.last(), QString(80, '-'));
    QVERIFY(m_lines.join('\n').contains("Required libraries are missing"));
  }

private Q_SLOTS:
  void init() {
    m_lines.clear();
    kit::setConsoleSink([this](const QString& line) { m_lines << line; });
    VideoLibrary::reset();
    VideoLibrary::setBuiltInNamesForTesting(kBuiltIn);
    qunsetenv("LIBMPV_LIBRARY_PATH");
  }
  void cleanup() {
    kit::setConsoleSink(nullptr);
    VideoLibrary::reset();
    VideoLibrary::setBuiltInNamesForTesting(kBuiltIn);
    qunsetenv("LIBMPV_LIBRARY_PATH");
  }

  void searchOrder() {
    // The Windows names and the Linux names are one list, on every system.
    QCOMPARE(VideoLibrary::candidates(), kBuiltIn);
    qputenv("LIBMPV_LIBRARY_PATH", "/opt/mpv/libmpv.so");
    QCOMPARE(VideoLibrary::candidates(), QStringList{"/opt/mpv/libmpv.so"} + kBuiltIn);
  }

  void whichCandidateLoads_data() {
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("loadedFrom");  // empty: nothing loads
    QTest::newRow("built-in Linux name after the Windows ones") << QByteArray() << kBuiltIn << "libmpv.so.2";
    QTest::newRow("the environment's file first") << kInstalled.toUtf8() << QStringList{"nothing-here.so"} << kInstalled;
    QTest::newRow("an environment file that does not load falls back")
        << QByteArray("/nonexistent/libmpv.so") << QStringList{"libmpv.so.2"} << "libmpv.so.2";
    // A library that loads but lacks the render API cannot show the picture: the next one is tried.
    QTest::newRow("a library without libmpv's functions is skipped")
        << QByteArray("libz.so.1") << QStringList{"libc.so.6", "libmpv.so.2"} << "libmpv.so.2";
    QTest::newRow("nothing loads") << QByteArray() << QStringList{"nothing-here.so", "nor-here.dll"} << QString();
  }
  void whichCandidateLoads() {
    QFETCH(QByteArray, environment);
    QFETCH(QStringList, names);
    QFETCH(QString, loadedFrom);
    if (!environment.isEmpty()) qputenv("LIBMPV_LIBRARY_PATH", environment);
    VideoLibrary::setBuiltInNamesForTesting(names);
    // Every way in: loaded on the spot, begun early on a worker, and that load awaited.
    for (const auto& [early, awaited] : {std::pair{false, false}, {true, false}, {true, true}, {false, true}}) {
      VideoLibrary::reset();
      m_lines.clear();
      if (early) VideoLibrary::startLoading();
      const QString failure = initialise(awaited);
      if (loadedFrom.isEmpty()) {
        QCOMPARE(failure, QStringLiteral("Exception: Cannot find or load libmpv"));
        QVERIFY(!VideoLibrary::loaded());
        QVERIFY(!VideoLibrary::resolve("mpv_create"));
        checkMissingNotice();
        QVERIFY_THROWS_EXCEPTION(kit::AppException, static_cast<void>(VideoLibrary::api()));
      } else {
        QCOMPARE(failure, QString());
        QCOMPARE(VideoLibrary::fileName(), loadedFrom);
        QVERIFY(VideoLibrary::resolve("mpv_create"));
        QVERIFY(VideoLibrary::api().complete());
        QCOMPARE(m_lines, QStringList());
      }
    }
  }

  void secondInitialisationDoesNothing() {
    QCOMPARE(initialise(), QString());
    const QString file = VideoLibrary::fileName();
    VideoLibrary::setBuiltInNamesForTesting({"nothing-here.so"});
    QCOMPARE(initialise(), QString());  // would fail if it searched again
    VideoLibrary::startLoading();       // nor does an early load begin once loaded
    QCOMPARE(initialise(), QString());
    QCOMPARE(VideoLibrary::fileName(), file);
  }

  void earlyLoadUsesTheNamesOfItsStart() {
    // The worker searches the names as they were when it began; a failure it meets is reported
    // by the initialisation, on the caller's side, once.
    VideoLibrary::setBuiltInNamesForTesting({"nothing-here.so"});
    VideoLibrary::startLoading();
    VideoLibrary::startLoading();  // a load under way is not begun twice
    VideoLibrary::setBuiltInNamesForTesting(kBuiltIn);
    QCOMPARE(m_lines, QStringList());
    QCOMPARE(initialise(), QStringLiteral("Exception: Cannot find or load libmpv"));
    checkMissingNotice();
    // Spent: the next initialisation searches afresh.
    m_lines.clear();
    QCOMPARE(initialise(), QString());
    QCOMPARE(m_lines, QStringList());
  }
};

QTEST_GUILESS_MAIN(VideoLibraryTest)
#include "tst_video_library.moc"
