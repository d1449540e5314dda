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

namespace {

// Output of a running process, read line by line as it comes.
class Lines {
public:
  explicit Lines(QProcess* process) : m_process(process) {}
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
      m_process->waitForReadyRead(100);
      read();
    }
  }
  QString waitForPrefix(const QString& prefix, int timeoutMs = 20000) {
    return waitFor([&](const QString& l) { return l.startsWith(prefix); }, timeoutMs);
  }
  [[nodiscard]] QString all() const { return m_lines.join('\n'); }

private:
  void read() {
    m_buffer += m_process->readAllStandardOutput();
    qsizetype nl;
    while ((nl = m_buffer.indexOf('\n')) >= 0) {
      m_lines << QString::fromUtf8(m_buffer.left(nl));
      m_buffer.remove(0, nl + 1);
    }
  }
  QProcess* m_process;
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
  e2e::AccessibleTree m_tree;

  struct Run {
    QTemporaryDir home;
    QProcess runner;
    Lines lines{&runner};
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
  };

  void startRunner(Run& run) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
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
    QVERIFY2(m_tree.waitForName("LoginPage", 30000),
             qPrintable(run.lines.all() + "\nshowing:\n" + e2e::describe(m_tree.nodes())));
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
      QVERIFY2(m_tree.waitFor(
                   [&](const QList<e2e::AccessibleNode>& nodes) {
                     const auto found = e2e::findIn(nodes, QString::fromLatin1(control.name), control.roles);
                     const bool settled = found && node && found->extents == node->extents && !found->extents.isEmpty();
                     node = found;
                     return settled;
                   },
                   20000),
               qPrintable(QStringLiteral("%1 not found in:\n%2").arg(control.item, e2e::describe(m_tree.nodes()))));
      run.items[control.item] = node->extents.center();
    }
  }
  bool shows(const QString& name) const { return m_tree.find(name).has_value(); }

  void clickAt(const QPoint& p) {
    QVERIFY(xdotool({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())}));
    QVERIFY(xdotool({"click", "1"}));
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

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(!qEnvironmentVariable("DISPLAY").isEmpty());
    QVERIFY2(m_tree.connect(), "no accessibility bus in this session");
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
    startRunner(run);
    waitForLogin(run);
    signIn(run, "20240001", "not-the-password");
    QVERIFY2(m_tree.waitForName("Login Failed"), qPrintable(run.lines.all()));
    // The failure's snack bar comes after the decision not to navigate: the login screen stays.
    QVERIFY(shows("LoginPage"));
    QVERIFY(!shows("SplashFuturePage"));
    QVERIFY(!run.prefs().contains("brenvale.student_id"));
    QVERIFY(!run.lines.all().contains("not-the-password"));
  }

  void signsInFromTheStartScreenToHome() {
    Run run;
    startRunner(run);
    waitForLogin(run);
    signIn(run, "20240001", "brenvale-demo");
    // "/quizCategoryView" is the start screen again.
    QVERIFY2(m_tree.waitForName("SplashFuturePage"), qPrintable(run.lines.all()));
    QVERIFY2(m_tree.waitForName("Login Success"), qPrintable(run.lines.all()));
    // The start screen waits its four seconds, reloads the student and opens home.
    QVERIFY2(m_tree.waitForName("Brenvale School"), qPrintable(run.lines.all()));
    QVERIFY(m_tree.waitFor([](const QList<e2e::AccessibleNode>& nodes) { return !e2e::hasName(nodes, "SplashFuturePage"); },
                           5000));
    const QJsonObject prefs = run.prefs();
    QVERIFY(prefs.value("brenvale.student_id").isDouble());
    QCOMPARE(prefs.value("brenvale.personal_id").toString(), QStringLiteral("20240001"));
    const QJsonObject record =
        QJsonDocument::fromJson(prefs.value("brenvale.student_data").toString().toUtf8()).object();
    QCOMPARE(record.value("personal_id").toString(), QStringLiteral("20240001"));
    QVERIFY(!record.contains("password"));
    QVERIFY(!run.lines.all().contains("brenvale-demo"));
  }
};

QTEST_GUILESS_MAIN(E2eSignInTest)
#include "tst_e2e_signin.moc"
