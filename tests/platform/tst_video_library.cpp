// Locating libmpv: the environment variable first, then the built-in names; once per process;
// the framed notice when nothing loads.
#include <QtTest>

#include "kit/failure.h"
#include "kit/log.h"
#include "video/video_library.h"

using platform::VideoLibrary;

class VideoLibraryTest : public QObject {
  Q_OBJECT
  QStringList m_lines;

private Q_SLOTS:
  void init() {
    m_lines.clear();
    kit::setConsoleSink([this](const QString& line) { m_lines << line; });
    VideoLibrary::resetForTesting();
    qunsetenv("LIBMPV_LIBRARY_PATH");
  }
  void cleanup() { kit::setConsoleSink(nullptr); }

  void searchOrder() {
    VideoLibrary::setBuiltInNamesForTesting({"libmpv-2.dll", "mpv-2.dll", "mpv-1.dll", "libmpv.so.2", "libmpv.so.1"});
    QCOMPARE(VideoLibrary::candidates(),
             (QStringList{"libmpv-2.dll", "mpv-2.dll", "mpv-1.dll", "libmpv.so.2", "libmpv.so.1"}));
    qputenv("LIBMPV_LIBRARY_PATH", "/opt/mpv/libmpv.so");
    QCOMPARE(VideoLibrary::candidates().first(), QStringLiteral("/opt/mpv/libmpv.so"));
  }

  void environmentVariableThatDoesNotLoadFallsBack() {
    VideoLibrary::setBuiltInNamesForTesting({"libmpv.so.2"});
    qputenv("LIBMPV_LIBRARY_PATH", "/nonexistent/libmpv.so");
    VideoLibrary::ensureInitialized();
    QVERIFY(VideoLibrary::loaded());
    QVERIFY(VideoLibrary::resolve("mpv_create"));
    QVERIFY(m_lines.isEmpty());
  }

  void secondInitialisationDoesNothing() {
    VideoLibrary::setBuiltInNamesForTesting({"libmpv.so.2"});
    VideoLibrary::ensureInitialized();
    void* handle = VideoLibrary::handle();
    VideoLibrary::setBuiltInNamesForTesting({"nothing-here.so"});
    VideoLibrary::ensureInitialized();  // would fail if it searched again
    QCOMPARE(VideoLibrary::handle(), handle);
  }

  void missingLibraryPrintsTheFramedNoticeAndFails() {
    VideoLibrary::setBuiltInNamesForTesting({"nothing-here.so", "nor-here.dll"});
    QString failure;
    try {
      VideoLibrary::ensureInitialized();
    } catch (...) {
      failure = kit::printedForm(std::current_exception());
    }
    QVERIFY(!failure.isEmpty());
    QVERIFY(!VideoLibrary::loaded());
    QVERIFY(m_lines.size() >= 3);
    QCOMPARE(m_lines.first(), QString(80, '-'));
    QCOMPARE(m_lines.last(), QString(80, '-'));
    QVERIFY(m_lines.join('\n').contains("Required libraries are missing"));
  }
};

QTEST_GUILESS_MAIN(VideoLibraryTest)
#include "tst_video_library.moc"
