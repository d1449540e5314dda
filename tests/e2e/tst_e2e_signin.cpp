// The sign-in road end to end: the runner shows the real application against the local school
// back-end; the test finds the screens and controls in the accessibility tree, as a screen
// reader does, and uses the real pointer and keyboard of the X server.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "accessible_tree.h"
#include "session_bus.h"

namespace {

// Output of a running process, read line by line as it comes.
class Lines {
public:
  explicit Lines(QProcess* process, QProcess::ProcessChannel channel = QProcess::StandardOutput)
      : m_process(process), m_channel(channel) {}
  // Waits until a line satisfies match; gives it, or an empty text after timeoutMs.
  QString waitFor(const std::function<bool(const QString&)>& match, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      for (; m_next < m_lines.size(); ++m_next)
        if (match(m_lines[m_next])) return m_lines[m_next++];
      if (clock.elapsed() > timeoutMs || m_process->state() == QProcess::NotRunning) {
        read();
        for (; m_next < m_lines.size(); ++m_next)
          if (match(m_lines[m_next])) return m_lines[m_next++];
        return {};
      }
      m_process->setReadChannel(m_channel);
      m_process->waitForReadyRead(100);
      read();
    }
  }
  QString waitForPrefix(const QString& prefix, int timeoutMs = 20000) {
    return waitFor([&](const QString& l) { return l.startsWith(prefix); }, timeoutMs);
  }
  // Every line so far, what has come meanwhile included.
  QString all() {
    read();
    return m_lines.join('\n');
  }

private:
  void read() {
    m_buffer += m_channel == QProcess::StandardOutput ? m_process->readAllStandardOutput()
                                                      : m_process->readAllStandardError();
    qsizetype nl;
    while ((nl = m_buffer.indexOf('\n')) >= 0) {
      m_lines << QString::fromUtf8(m_buffer.left(nl));
      m_buffer.remove(0, nl + 1);
    }
  }
  QProcess* m_process;
  QProcess::ProcessChannel m_channel;
  QByteArray m_buffer;
  QStringList m_lines;
  qsizetype m_next = 0;
};

bool xdotool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(XDOTOOL), args);
  return p.waitForFinished(10000) && p.exitCode() == 0;
}

}  // namespace

class E2eSignInTest : public QObject {
  Q_OBJECT
  QProcess m_backend;
  QString m_baseUrl, m_caFile;

  // One runner in a session of its own, with the accessibility tree of that session.
  struct Run {
    QTemporaryDir home;
    e2e::SessionBus session{home.filePath("runtime")};
    e2e::AccessibleTree tree;
    QProcess runner;
    Lines lines{&runner};
    Lines errors{&runner, QProcess::StandardError};
    QHash<QString, QPoint> items;
    ~Run() {
      runner.terminate();
      if (!runner.waitForFinished(5000)) runner.kill();
      runner.waitForFinished(2000);
    }
    QJsonObject prefs() const {
      QFile f(home.filePath("data/shared_preferences.json"));
      return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    // What the runner printed, for a failure's message.
    QString output() { return lines.all() + "\n--- stderr\n" + errors.all(); }
  };

  // Starts the runner in a session of its own whose accessibility bus is already up, as on the
  // desktop of someone with a screen reader, and reads its accessibility tree.
  void startRunner(Run& run) {
    QVERIFY2(run.session.start(), qPrintable(run.session.errorString()));
    QVERIFY(run.tree.connect(run.session.address()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("QT_MESSAGE_PATTERN");
    run.session.addTo(env);
    // Qt's bridge to the session's accessibility bus, without a desktop that asks for it.
    env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    env.insert("BRENVALE_BASE_URL", m_baseUrl);
    env.insert("BRENVALE_CA_FILE", m_caFile);
    env.insert("BRENVALE_DATA_DIR", run.home.filePath("data"));
    env.insert("BRENVALE_DOCUMENTS_DIR", run.home.filePath("docs"));
    env.insert("HOME", run.home.path());
    run.runner.setProcessEnvironment(env);
    run.runner.setWorkingDirectory(QFileInfo(QStringLiteral(RUNNER_PATH)).absolutePath());
    run.runner.setProcessChannelMode(QProcess::SeparateChannels);
    run.runner.start(QStringLiteral(RUNNER_PATH), {});
    QVERIFY(run.runner.waitForStarted());
  }

  // Waits for the login screen and reads where its controls are.
  void waitForLogin(Run& run) {
    e2e::AccessibleTree& tree = run.tree;
    QVERIFY2(tree.waitForName("LoginPage", 30000),
             qPrintable(run.output() + "\nshowing:\n" + e2e::describe(tree.nodes())));
    using Tree = e2e::AccessibleTree;
    const struct {
      const char* item;
      const char* name;
      QList<quint32> roles;
    } controls[] = {{"personalIdField", "Personal ID", {Tree::kText, Tree::kEntry}},
                    // A password field tells a screen reader its role, not its name.
                    {"passwordField", nullptr, {Tree::kPasswordText}},
                    {"loginButton", "Login", {Tree::kPushButton}}};
    for (const auto& control : controls) {
      std::optional<e2e::AccessibleNode> node;
      // The page fades in: its controls settle where they stay.
      QVERIFY2(tree.waitFor(
                   [&](const QList<e2e::AccessibleNode>& nodes) {
                     const auto found = e2e::findIn(nodes, QString::fromLatin1(control.name), control.roles);
                     const bool settled = found && node && found->extents == node->extents && !found->extents.isEmpty();
                     node = found;
                     return settled;
                   },
                   20000),
               qPrintable(QStringLiteral("%1 not found in:\n%2").arg(control.item, e2e::describe(tree.nodes()))));
      run.items[control.item] = node->extents.center();
    }
  }

  // Moves the pointer there and clicks (without --sync: xdotool waits forever for a move to
  // where the pointer already is; the X server handles the two events in order).
  void clickAt(const QPoint& p) {
    QVERIFY(xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"}));
  }
  void typeText(const QString& text) { QVERIFY(xdotool({"type", "--delay", "40", text})); }

  void signIn(Run& run, const QString& personalId, const QString& password) {
    // Keyboard input goes to the focused window; there is no window manager to give focus.
    QVERIFY(xdotool({"search", "--sync", "--name", "^brenvaleschool$", "windowfocus", "--sync"}));
    clickAt(run.items["personalIdField"]);
    typeText(personalId);
    clickAt(run.items["passwordField"]);
    typeText(password);
    // Enter in a field does not sign in; only the button does.
    QVERIFY(xdotool({"key", "Return"}));
    clickAt(run.items["loginButton"]);
  }

  // A failed step leaves nothing for the next one to do.
  bool started(Run& run) {
    startRunner(run);
    if (QTest::currentTestFailed()) return false;
    waitForLogin(run);
    return !QTest::currentTestFailed();
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(!qEnvironmentVariable("DISPLAY").isEmpty());
    QDir().mkpath(QStringLiteral(BACKEND_DATA));
    m_backend.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_backend.start(QStringLiteral(BACKEND_PATH), {"--port", "0", "--data-dir", QStringLiteral(BACKEND_DATA), "--seed",
                                                   QStringLiteral(BACKEND_SEED)});
    QVERIFY(m_backend.waitForStarted());
    Lines lines(&m_backend);
    // The first start in a data folder makes its media and certificate: give it time.
    m_baseUrl = lines.waitForPrefix("base-url ", 240000).mid(9);
    m_caFile = lines.waitForPrefix("ca-file ", 10000).mid(8);
    QVERIFY2(m_baseUrl.startsWith("https://127.0.0.1:"), qPrintable(lines.all()));
    QVERIFY(QFileInfo::exists(m_caFile));
  }
  void cleanupTestCase() {
    m_backend.terminate();
    if (!m_backend.waitForFinished(5000)) m_backend.kill();
  }

  void wrongPasswordShowsLoginFailed() {
    Run run;
    if (!started(run)) return;
    signIn(run, "20240001", "not-the-password");
    QVERIFY2(run.tree.waitForName("Login Failed"), qPrintable(run.output()));
    // The failure's snack bar comes after the decision not to navigate: the login screen stays.
    QVERIFY(run.tree.find("LoginPage"));
    QVERIFY(!run.tree.find("SplashFuturePage"));
    QVERIFY(!run.prefs().contains("brenvale.student_id"));
    QVERIFY(!run.output().contains("not-the-password"));
  }

  void signsInFromTheStartScreenToHome() {
    Run run;
    if (!started(run)) return;
    signIn(run, "20240001", "brenvale-demo");
    // "/quizCategoryView" is the start screen again.
    QVERIFY2(run.tree.waitForName("SplashFuturePage"), qPrintable(run.output()));
    QVERIFY2(run.tree.waitForName("Login Success"), qPrintable(run.output()));
    // The start screen waits its four seconds, reloads the student and opens home: a page named
    // like the application's root view, which is there all along.
    QVERIFY2(run.tree.waitFor(
                 [](const QList<e2e::AccessibleNode>& nodes) {
                   return e2e::findIn(nodes, "Brenvale School", {e2e::AccessibleTree::kPageTab}).has_value();
                 },
                 20000),
             qPrintable(run.output() + "\nshowing:\n" + e2e::describe(run.tree.nodes())));
    QVERIFY(run.tree.waitFor([](const QList<e2e::AccessibleNode>& nodes) { return !e2e::hasName(nodes, "SplashFuturePage"); },
                             5000));
    const QJsonObject prefs = run.prefs();
    QVERIFY(prefs.value("brenvale.student_id").isDouble());
    QCOMPARE(prefs.value("brenvale.personal_id").toString(), QStringLiteral("20240001"));
    const QJsonObject record =
        QJsonDocument::fromJson(prefs.value("brenvale.student_data").toString().toUtf8()).object();
    QCOMPARE(record.value("personal_id").toString(), QStringLiteral("20240001"));
    QVERIFY(!record.contains("password"));
    QVERIFY(!run.output().contains("brenvale-demo"));
  }
};

QTEST_GUILESS_MAIN(E2eSignInTest)
#include "tst_e2e_signin.moc"
