// How an answer's bytes become text: by the charset its Content-Type names.
#include "service_fixture.h"

using namespace services_test;

namespace {
const QString kArabic = QString::fromUtf8("الرياضيات");
// A subject list whose one name is given as raw bytes.
QByteArray subjectsWithName(const QByteArray& nameBytes) {
  return R"([{"subject_id":1,"subject_name":")" + nameBytes + R"(","icon":"i"}])";
}
}  // namespace

class CharsetsTest : public QObject {
  Q_OBJECT
  FakeServer m_server;

private Q_SLOTS:
  void initTestCase() { QVERIFY(m_server.start()); }

  void decoding_data() {
    QTest::addColumn<QByteArray>("contentType");  // empty: no header
    QTest::addColumn<QByteArray>("name");         // the name's bytes in the answer
    QTest::addColumn<QString>("expected");        // the name read, or the failure

    const QByteArray utf8 = kArabic.toUtf8();
    const QString perByte = QString::fromLatin1(utf8);  // one character per byte
    // JSON without charset is UTF-8; bytes that are not UTF-8 are read as ISO-8859-1.
    QTest::newRow("json, no charset") << QByteArray("application/json") << utf8 << kArabic;
    QTest::newRow("json upper case") << QByteArray("Application/JSON") << utf8 << kArabic;
    QTest::newRow("+json, no charset") << QByteArray("application/vnd.school+json") << utf8 << kArabic;
    QTest::newRow("json, other parameter") << QByteArray("application/json; q=1") << utf8 << kArabic;
    QTest::newRow("json, latin-1 bytes") << QByteArray("application/json") << QByteArray("caf\xe9") << "café";
    // Other types without charset, and no Content-Type at all: ISO-8859-1.
    QTest::newRow("text/html, no charset") << QByteArray("text/html") << utf8 << perByte;
    QTest::newRow("text/plain, no charset") << QByteArray("text/plain") << utf8 << perByte;
    QTest::newRow("no content type") << QByteArray() << utf8 << perByte;
    QTest::newRow("json-like subtype") << QByteArray("application/jsonx") << utf8 << perByte;
    // UTF-8 named: strict.
    QTest::newRow("utf-8") << QByteArray("application/json; charset=utf-8") << utf8 << kArabic;
    QTest::newRow("UTF-8 quoted") << QByteArray("text/plain; charset=\"UTF-8\"") << utf8 << kArabic;
    QTest::newRow("alias csUTF8") << QByteArray("text/plain;charset=csUTF8") << utf8 << kArabic;
    QTest::newRow("utf-8 malformed") << QByteArray("application/json; charset=utf-8") << QByteArray("a\xc3(")
                                     << "FormatException: Invalid UTF-8 byte (at offset 34)";
    QTest::newRow("utf-8 overlong") << QByteArray("application/json; charset=utf-8") << QByteArray("\xc0\xaf")
                                    << "FormatException: Invalid UTF-8 byte (at offset 33)";
    QTest::newRow("utf-8 surrogate") << QByteArray("application/json; charset=utf-8") << QByteArray("\xed\xa0\x80")
                                     << "FormatException: Invalid UTF-8 byte (at offset 33)";
    QTest::newRow("utf-8 latin-1 bytes") << QByteArray("application/json; charset=utf-8") << QByteArray("caf\xe9")
                                         << "FormatException: Invalid UTF-8 byte (at offset 36)";
    // US-ASCII: fails on a byte above 127.
    QTest::newRow("us-ascii") << QByteArray("application/json; charset=us-ascii") << QByteArray("Maths") << "Maths";
    QTest::newRow("us-ascii high byte") << QByteArray("application/json; charset=US-ASCII") << QByteArray("caf\xe9")
                                        << "FormatException: Invalid US-ASCII byte (at offset 36)";
    QTest::newRow("alias ISO646-US") << QByteArray("text/plain; charset=ISO646-US") << utf8
                                     << "FormatException: Invalid US-ASCII byte (at offset 33)";
    QTest::newRow("alias cp367") << QByteArray("text/plain; charset=cp367") << utf8
                                 << "FormatException: Invalid US-ASCII byte (at offset 33)";
    QTest::newRow("alias ANSI_X3.4-1968") << QByteArray("text/plain; charset=ANSI_X3.4-1968") << utf8
                                          << "FormatException: Invalid US-ASCII byte (at offset 33)";
    // ISO-8859-1 named: one character per byte, also for JSON.
    QTest::newRow("iso-8859-1 json") << QByteArray("application/json; charset=iso-8859-1") << utf8 << perByte;
    QTest::newRow("alias latin1") << QByteArray("application/json; charset=latin1") << QByteArray("caf\xe9") << "café";
    QTest::newRow("alias l1") << QByteArray("text/plain; charset=L1") << utf8 << perByte;
    QTest::newRow("alias IBM819") << QByteArray("text/plain; charset=IBM819") << utf8 << perByte;
    QTest::newRow("alias ISO_8859-1:1987") << QByteArray("text/plain; charset=ISO_8859-1:1987") << utf8 << perByte;
    // A charset outside the three: ISO-8859-1, even for JSON.
    QTest::newRow("unknown charset") << QByteArray("application/json; charset=windows-1256") << utf8 << perByte;
    QTest::newRow("unregistered utf8") << QByteArray("application/json; charset=utf8") << utf8 << perByte;
  }
  void decoding() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, name);
    QFETCH(QString, expected);
    m_server.script("/get_subjects.php", ScriptedAnswer::with(200, contentType, subjectsWithName(name)));
    StudentService service = serviceFor(m_server);
    QString got;
    try {
      got = test_support::runTask(service.getSubjects(1)).first().subjectName;
    } catch (...) {
      got = kit::printedForm(std::current_exception());
    }
    QCOMPARE(got, expected);
  }

  // A body that is not JSON fails with a format error that names a position, never the text.
  void formatErrorHidesAnswer() {
    m_server.script("/get_subjects.php", ScriptedAnswer::json("[SECRET-ANSWER-TEXT]"));
    StudentService service = serviceFor(m_server);
    try {
      (void)test_support::runTask(service.getSubjects(1));
      QFAIL("expected a failure");
    } catch (const kit::FormatError& e) {
      QCOMPARE(e.printed(), "FormatException: Unexpected character (at offset 1)");
    }
  }
};

QTEST_GUILESS_MAIN(CharsetsTest)
#include "tst_charsets.moc"
