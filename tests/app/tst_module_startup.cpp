// The real data/app.so started by the runner through the engine, with the host's plugins
// answering: a first start writes the defaults and the push-messaging side fails on its own.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class ModuleStartupTest : public QObject {
  Q_OBJECT

  static QJsonObject readJson(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
  }

private Q_SLOTS:
  void firstStartThroughTheEngine() {
    QTemporaryDir home;
    QProcess runner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BRENVALE_DATA_DIR", home.filePath("data"));
    env.insert("BRENVALE_DOCUMENTS_DIR", home.filePath("docs"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    runner.setProcessEnvironment(env);
    runner.setProcessChannelMode(QProcess::MergedChannels);
    runner.start(QStringLiteral(RUNNER_PATH), {});
    QVERIFY(runner.waitForStarted());
    const QString prefs = home.filePath("data/shared_preferences.json");
    QTRY_COMPARE_WITH_TIMEOUT(readJson(prefs).value("brenvale.lang").toString(), QStringLiteral("en"), 20000);
    QCOMPARE(readJson(prefs).value("brenvale.isDarkMode"), QJsonValue(false));
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += runner.readAll()).contains("Messaging#getToken"), 10000);
    runner.kill();
    runner.waitForFinished();
    output += runner.readAll();
    QVERIFY(output.contains("Unhandled Exception: MissingPluginException(No implementation found for method "
                            "Messaging#getInitialMessage on channel PushMessagingChannel)"));
    QVERIFY(!output.contains("Required libraries are missing"));
  }
};

QTEST_GUILESS_MAIN(ModuleStartupTest)
#include "tst_module_startup.moc"
