// The real runner program under Xvfb, in a runtime tree of its own with the tiny test module as
// data/app.so (and, where the real module is built, with the real app).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include "x11_probe.h"

namespace {

// Copies the runner and the libraries beside it; data/app.so is the given module, if any.
bool makeRuntimeTree(const QString& root, const QString& module) {
  // RUNNER_PATH is set by the build; the libraries beside the runner are copied together with it.
  const QFileInfo runner(RUNNER_PATH);
  QDir source = runner.absoluteDir();
  // Copied under the program name that the tests start and that its window title is searched by.
  if (!QFile::copy(runner.absoluteFilePath(), root + "/brenvaleschool")) return false;
  // Every .so next to the runner goes into the tree root; any copy that fails fails the whole
  // tree.
  for (const QString& library : source.entryList({"*.so"}, QDir::Files)) {
    if (!QFile::copy(source.filePath(library), root + "/" + library)) return false;
  }
  // data/app_assets is always created, since the module reports it as its asset folder.
  if (!QDir(root).mkpath("data/app_assets")) return false;
  // An empty module path leaves data/app.so absent, which is the no-module case.
  return module.isEmpty() || QFile::copy(module, root + "/data/app.so");
}

// Starts from the test's own environment and drops platform and scaling overrides, so the runner
// opens on the X display and its geometry is checked unscaled.
QProcessEnvironment runnerEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("QT_QPA_PLATFORM");  // the real display
  env.remove("QT_SCALE_FACTOR");
  env.remove("QT_SCREEN_SCALE_FACTORS");
  env.remove("QT_FONT_DPI");
  return env;
}

}  // namespace

class RunnerTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    // Skipped without DISPLAY; fails if that display cannot be reached.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("needs an X display (run under xvfb-run)");
    QVERIFY(X11Probe().connected());
  }

  void showsTheWindowAfterTheFirstFrameAndExitsWhenClosed() {
    // A second directory serves as the working directory, so finding data relative to it would
    // fail.
    QTemporaryDir tree, elsewhere;
    QVERIFY(makeRuntimeTree(tree.path(), TEST_MODULE_PATH));
    QProcess runner;
    runner.setProcessEnvironment(runnerEnvironment());
    runner.setWorkingDirectory(elsewhere.path());  // "data" is found beside the program
    // The arguments include one with a space and an empty one, to check they reach the module
    // unchanged.
    runner.start(tree.path() + "/brenvaleschool", {"one", "two three", ""});
    QVERIFY(runner.waitForStarted());

    // The entry routine ran with the arguments, before any frame, with the window still hidden.
    QByteArray errors;
    // Stderr is appended on each retry, since every read drains it; the wait lasts up to 10 s for
    // the module's report.
    QTRY_VERIFY_WITH_TIMEOUT((errors += runner.readAllStandardError()).contains("test-module: {"), 10000);
    // 13 is the length of "test-module: "; the rest of that line is parsed as JSON.
    const QByteArray line = errors.mid(errors.indexOf("test-module: ") + 13).split('\n').first();
    const auto report = nlohmann::json::parse(line.toStdString());
    QCOMPARE(report["args"], nlohmann::json({"one", "two three", ""}));
    QCOMPARE(report["routine"], nlohmann::json("main"));
    QCOMPARE(report["windowVisible"], nlohmann::json(false));
    QCOMPARE(QString::fromStdString(report["assetFolder"]),
             QDir(tree.path()).absoluteFilePath("data/app_assets"));

    X11Probe x11;
    std::optional<X11Probe::Window> window;
    // The window must be found by its title and be mapped (viewable).
    QTRY_VERIFY_WITH_TIMEOUT((window = x11.find("brenvaleschool")) && window->viewable, 10000);
    QCOMPARE(runner.state(), QProcess::Running);
    QCOMPARE(window->geometry, QRect(10, 10, 1280, 720));

    // A close request through the window manager protocol should end the runner with code 0.
    x11.requestClose(window->id);
    QVERIFY(runner.waitForFinished(10000));
    QCOMPARE(runner.exitStatus(), QProcess::NormalExit);
    QCOMPARE(runner.exitCode(), 0);
  }

  void firstFrameIsReportedForTheBenchmark() {
    QTemporaryDir tree;
    QVERIFY(makeRuntimeTree(tree.path(), TEST_MODULE_PATH));
    QProcess runner;
    QProcessEnvironment env = runnerEnvironment();
    // These two variables make the runner print its first-frame time and then exit by itself.
    env.insert("BRENVALE_BENCH_FIRST_FRAME", "1");
    env.insert("BRENVALE_BENCH_EXIT_AFTER_FIRST_FRAME", "1");
    runner.setProcessEnvironment(env);
    runner.start(tree.path() + "/brenvaleschool", {});
    QVERIFY(runner.waitForFinished(10000));
    QCOMPARE(runner.exitCode(), 0);
    QVERIFY(QRegularExpression("brenvaleschool: first frame at \\d+ us")
                .match(QString::fromUtf8(runner.readAllStandardError()))
                .hasMatch());
  }

  void exitsWithOneAndNoWindowWithoutTheModule_data() {
    QTest::addColumn<QString>("module");
    QTest::newRow("no app.so") << QString();
    // This source file stands in for an app.so that is not a shared library.
    QTest::newRow("app.so is not a library") << QString(__FILE__);
  }
  void exitsWithOneAndNoWindowWithoutTheModule() {
    QFETCH(QString, module);
    QTemporaryDir tree;
    QVERIFY(makeRuntimeTree(tree.path(), module));
    QProcess runner;
    runner.setProcessEnvironment(runnerEnvironment());
    runner.start(tree.path() + "/brenvaleschool", {});
    QVERIFY(runner.waitForFinished(10000));
    QCOMPARE(runner.exitStatus(), QProcess::NormalExit);
    QCOMPARE(runner.exitCode(), 1);
    // No window with the program's title may exist after the runner exits.
    QVERIFY(!X11Probe().find("brenvaleschool"));
  }

  void runsFromAnInstallPrefix() {
    QTemporaryDir prefix;
    QProcess install;
    // Installs only the runner component into a temporary prefix, allowing up to two minutes.
    install.start(CMAKE_COMMAND, {"--install", BUILD_DIR, "--component", "runner", "--prefix", prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    const QString bin = prefix.filePath("bin");
    QVERIFY(QFileInfo(bin + "/brenvaleschool").isExecutable());
    // Replaces the installed app module with the test module.
    QFile::remove(bin + "/data/app.so");  // the tiny module stands in for whatever app was built
    QVERIFY(QDir(bin).mkpath("data"));
    QVERIFY(QFile::copy(TEST_MODULE_PATH, bin + "/data/app.so"));

    QProcess runner;
    QProcessEnvironment env = runnerEnvironment();
    env.remove("LD_LIBRARY_PATH");  // RPATH alone finds the engine and the plugins
    env.insert("BRENVALE_BENCH_FIRST_FRAME", "1");
    env.insert("BRENVALE_BENCH_EXIT_AFTER_FIRST_FRAME", "1");
    runner.setProcessEnvironment(env);
    runner.start(bin + "/brenvaleschool", {});
    QVERIFY(runner.waitForFinished(10000));
    const QByteArray errors = runner.readAllStandardError();
    QVERIFY2(runner.exitCode() == 0, errors.constData());
    QVERIFY(errors.contains("first frame at"));
  }

  void realAppShowsItsWindow() {
    const QString runtime = qEnvironmentVariable("BRENVALE_REAL_RUNTIME");
    // Skipped unless BRENVALE_REAL_RUNTIME names a runtime tree holding the real module.
    if (runtime.isEmpty()) QSKIP("the real app module is not built");
    QTemporaryDir home;
    QProcess runner;
    QProcessEnvironment env = runnerEnvironment();
    // HOME and the XDG directories point into a temporary directory, so the app's settings and
    // caches stay out of the user's home.
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
    runner.setProcessEnvironment(env);
    // The runner's stderr goes straight to the test's own stderr, for diagnosis.
    runner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    runner.start(runtime + "/brenvaleschool", {});
    QVERIFY(runner.waitForStarted());
    X11Probe x11;
    std::optional<X11Probe::Window> window;
    // Also stops waiting if the runner exits early, so the test fails at once instead of timing
    // out.
    QTRY_VERIFY_WITH_TIMEOUT(runner.state() != QProcess::Running ||
                                 ((window = x11.find("brenvaleschool")) && window->viewable),
                             20000);
    QVERIFY2(runner.state() == QProcess::Running, "the runner ended before showing its window");
    // Only the size is checked, not the position.
    QCOMPARE(window->geometry.size(), QSize(1280, 720));
    x11.requestClose(window->id);
    QVERIFY(runner.waitForFinished(20000));
    QCOMPARE(runner.exitStatus(), QProcess::NormalExit);
    QCOMPARE(runner.exitCode(), 0);
  }
};

QTEST_GUILESS_MAIN(RunnerTest)
#include "tst_runner.moc"
