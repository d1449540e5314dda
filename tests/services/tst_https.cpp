// The client over TLS: a certificate trusted through BRENVALE_CA_FILE is accepted, any other
// fails as a transport failure; checks are never switched off.
#include "service_fixture.h"

using namespace services_test;
using test_support::TestCertificate;

class HttpsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Runs after each test and row, so a CA file set by one case cannot make a later case trust the
  // server.
  void cleanup() { qunsetenv("BRENVALE_CA_FILE"); }

  void trustedCertificate() {
    FakeServer server(TestCertificate::first());
    QVERIFY(server.start());
    server.script("/get_classes.php", ScriptedAnswer::json(R"([{"class_id":3,"class_name":"3A","icon":"i"}])"));
    qputenv("BRENVALE_CA_FILE", TestCertificate::first().certFile.toUtf8());
    StudentService service = serviceFor(server);
    QCOMPARE(outcome(service, "getClasses"), "ClassModel 3 3A");
    // Waits until every connection the server opened has been closed again.
    QTRY_COMPARE(server.connectionsClosed(), server.connectionsOpened());
  }

  void untrustedCertificate_data() {
    QTest::addColumn<QString>("caFile");
    QTest::newRow("another certificate") << TestCertificate::second().certFile;
    // An empty entry leaves BRENVALE_CA_FILE unset (see the check before qputenv), so only the
    // default trust applies and the test certificate must still be refused.
    QTest::newRow("no file") << QString();
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/ca.pem");
  }
  void untrustedCertificate() {
    QFETCH(QString, caFile);
    FakeServer server(TestCertificate::first());
    QVERIFY(server.start());
    server.script("/get_classes.php", ScriptedAnswer::json("[]"));
    if (!caFile.isEmpty()) qputenv("BRENVALE_CA_FILE", caFile.toUtf8());
    StudentService service = serviceFor(server);
    try {
      (void)test_support::runTask(service.getClasses());
      QFAIL("an untrusted certificate was accepted");
    } catch (const kit::TransportError& e) {
      QVERIFY2(e.printed().startsWith("ClientException: "), qPrintable(e.printed()));
      // The transport failure names the full URL of the endpoint it tried.
      QCOMPARE(e.url(), server.baseUrl() + "/get_classes.php");
    }
    // The connection fails before any request is read, so the server records nothing.
    QVERIFY(server.requests().isEmpty());
  }
};

QTEST_GUILESS_MAIN(HttpsTest)
#include "tst_https.moc"
