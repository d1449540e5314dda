// The linkifier's rules as a table, the rich text it gives a QML Text, and the link handler
// over "LinkOpenerChannel" against a scripted host: what it asks the system's opener, and the
// failures a link the system does not open ends in.
#include <QtTest>

#include "fake_host.h"
#include "kit/failure.h"
#include "links/link_handler.h"
#include "links/linkified_text.h"
#include "links/linkifier.h"
#include "messaging/channel.h"
#include "test_util.h"

using links::Run;
using RunList = QList<Run>;

// Registers RunList with the meta-type system so that QTest::addColumn<RunList> and QFETCH can
// carry whole expected run lists through the data table.
Q_DECLARE_METATYPE(RunList)

namespace {

// Builders for expected runs. A plain run has an empty target. A web run uses the address as both
// shown text and target, so a row written with web() expects the target to be exactly the shown
// text. A mail run keeps the two apart because its target carries the mailto: prefix.
Run plain(const QString& text) { return Run{text, {}}; }
Run mail(const QString& text, const QString& target) { return Run{text, target}; }
Run web(const QString& address) { return Run{address, address}; }

QString described(const RunList& runs) {
  QStringList parts;
  for (const Run& run : runs)
    parts << (run.isLink() ? QStringLiteral("[%1 -> %2]").arg(run.text, run.target) : QStringLiteral("\"%1\"").arg(run.text));
  return parts.join(QLatin1Char(' '));
}

}  // namespace

// Each test gets a fresh fake host installed as the platform messenger. Its "LinkOpenerChannel"
// handler replies with m_answer, and console output is captured so that printed failures can be
// compared line by line.
class LinksTest : public QObject {
  Q_OBJECT
  std::unique_ptr<fake::Host> m_host;
  std::unique_ptr<test_support::ConsoleCapture> m_console;
  // What the scripted opener answers to "launch": a reply document, or nothing.
  std::optional<nlohmann::json> m_answer;

  // Every call the fake host recorded on the opener channel, in order. Tests read the method name
  // and the argument document from it.
  QList<fake::Call> launches() const { return m_host->callsOn("LinkOpenerChannel"); }

private Q_SLOTS:
  // The order matters: the host must exist before it becomes the messenger, and the handler reads
  // m_answer each time it is called, so a test can change the answer after init and before it
  // opens a link.
  void init() {
    m_host = std::make_unique<fake::Host>();
    platform::setMessenger(m_host->messenger());
    // By default the opener reports success, so tests that are not about failures see nothing
    // printed.
    m_answer = fake::Host::result(true);
    m_host->handle("LinkOpenerChannel", [this](const QString&, const nlohmann::json&) { return m_answer; });
    m_console = std::make_unique<test_support::ConsoleCapture>();
  }
  // The console capture goes first. The wait lets replies still in flight arrive before the host
  // goes away; its result is discarded, so a timeout of 2 s does not fail the test. The messenger
  // is detached before the host is destroyed.
  void cleanup() {
    m_console.reset();
    (void)QTest::qWaitFor([this] { return m_host->pending() == 0; }, 2000);
    platform::setMessenger(nullptr);
    m_host.reset();
  }

  void linkify_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<RunList>("runs");
    QTest::newRow("plain text") << "No links in here, only words." << RunList{plain("No links in here, only words.")};
    // Empty input gives no runs at all, not one empty plain run.
    QTest::newRow("empty") << "" << RunList{};
    QTest::newRow("https, not shortened")
        << "See https://www.brenvale.example/a/long/path?x=1&y=2#top now"
        << RunList{plain("See "), web("https://www.brenvale.example/a/long/path?x=1&y=2#top"), plain(" now")};
    QTest::newRow("http") << "http://brenvale.example" << RunList{web("http://brenvale.example")};
    QTest::newRow("www without a scheme gets http://")
        << "Visit www.brenvale.example/timetable today"
        << RunList{plain("Visit "), web("http://www.brenvale.example/timetable"), plain(" today")};
    QTest::newRow("scheme and www in capitals")
        << "HTTPS://BRENVALE.EXAMPLE and WWW.BRENVALE.EXAMPLE"
        << RunList{web("HTTPS://BRENVALE.EXAMPLE"), plain(" and "), web("http://WWW.BRENVALE.EXAMPLE")};
    QTest::newRow("a sentence ending in an address keeps its full stop")
        << "Consent forms: https://www.brenvale.example/forms."
        << RunList{plain("Consent forms: "), web("https://www.brenvale.example/forms"), plain(".")};
    QTest::newRow("www address ending a sentence")
        << "Go to www.brenvale.example." << RunList{plain("Go to "), web("http://www.brenvale.example"), plain(".")};
    QTest::newRow("e-mail")
        << "Write to office@brenvale.example today"
        << RunList{plain("Write to "), mail("office@brenvale.example", "mailto:office@brenvale.example"),
                   plain(" today")};
    // The written "mailto:" is dropped from the shown text but kept in the target. No plain run
    // follows because the address ends the input.
    QTest::newRow("e-mail written with mailto:")
        << "Write to mailto:office@brenvale.example"
        << RunList{plain("Write to "), mail("office@brenvale.example", "mailto:office@brenvale.example")};
    QTest::newRow("e-mail ending a sentence")
        << "Questions: library@brenvale.example."
        << RunList{plain("Questions: "), mail("library@brenvale.example", "mailto:library@brenvale.example"),
                   plain(".")};
    // The whitespace between adjacent links, the newline included, is kept as its own plain runs.
    QTest::newRow("two links in a row")
        << "https://a.example/x www.b.example\nc@d.example"
        << RunList{web("https://a.example/x"), plain(" "), web("http://www.b.example"), plain("\n"),
                   mail("c@d.example", "mailto:c@d.example")};
    QTest::newRow("an address inside Arabic text")
        << QStringLiteral("زوروا https://brenvale.example/ar للمزيد")
        << RunList{plain(QStringLiteral("زوروا ")), web("https://brenvale.example/ar"), plain(QStringLiteral(" للمزيد"))};
    // Without a scheme or a leading www, dotted words such as notes.pdf or a bare domain followed
    // by a comma stay plain.
    QTest::newRow("a dotted word is no address")
        << "Read notes.pdf on brenvale.example, e.g. today" << RunList{plain("Read notes.pdf on brenvale.example, e.g. today")};
    QTest::newRow("not inside a word") << "awww.b.example xhttps://c.example"
                                       << RunList{plain("awww.b.example xhttps://c.example")};
    QTest::newRow("a scheme with nothing after it") << "http:// and www. alone" << RunList{plain("http:// and www. alone")};
    QTest::newRow("an e-mail inside a web address is part of it")
        << "https://brenvale.example/?to=a@b.example" << RunList{web("https://brenvale.example/?to=a@b.example")};
    // An e-mail address needs a local part and a dotted domain: "me@home" and a bare "@domain"
    // both stay plain.
    QTest::newRow("no e-mail without a domain") << "me@home and @brenvale.example"
                                                 << RunList{plain("me@home and @brenvale.example")};
  }
  // The whole run list is compared at once. On a mismatch, both lists are printed with
  // described().
  void linkify() {
    QFETCH(QString, text);
    QFETCH(RunList, runs);
    const RunList found = links::linkify(text);
    QVERIFY2(found == runs, qPrintable(described(found) + "  expected  " + described(runs)));
  }

  void richTextEscapesThePlainTextAndNumbersTheLinks() {
    links::Linkifier linkifier;
    linkifier.setText("a <b>bold</b> & www.a.example or x@y.example");
    QCOMPARE(linkifier.linkCount(), 2);
    QCOMPARE(linkifier.linkTarget(0), "http://www.a.example");
    QCOMPARE(linkifier.linkText(1), "x@y.example");
    QCOMPARE(linkifier.linkTarget(1), "mailto:x@y.example");
    const QString html = linkifier.richText();
    QVERIFY(html.contains("a &lt;b&gt;bold&lt;/b&gt; &amp; "));
    QVERIFY(html.contains(R"(<a href="0" style="color:#448aff;text-decoration:underline;">http://www.a.example</a>)"));
    QVERIFY(html.contains(R"(<a href="1" style="color:#448aff;text-decoration:underline;">x@y.example</a>)"));
    QVERIFY(!html.contains("background-color"));
    // The link the keyboard is on is marked.
    linkifier.setFocusedLink(1);
    // Focusing a link changes the generated markup, adding a background colour to that anchor's
    // style after the underline.
    QVERIFY(html != linkifier.richText());
    QVERIFY(linkifier.richText().contains("underline;background-color:"));
    // An index past the last link clears the focus to -1 rather than keeping link 1.
    linkifier.setFocusedLink(5);
    QCOMPARE(linkifier.focusedLink(), -1);
  }

  // Each row pairs a target with the exact url the launch call must carry. A non-ASCII path is
  // sent percent-encoded.
  void handlerAsksTheSystemOpener_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("sent");
    QTest::newRow("web") << "http://www.brenvale.example/timetable" << "http://www.brenvale.example/timetable";
    QTest::newRow("mailto") << "mailto:office@brenvale.example" << "mailto:office@brenvale.example";
    QTest::newRow("non-ASCII path, encoded") << QStringLiteral("https://brenvale.example/أخبار")
                                             << "https://brenvale.example/%D8%A3%D8%AE%D8%A8%D8%A7%D8%B1";
  }
  void handlerAsksTheSystemOpener() {
    QFETCH(QString, target);
    QFETCH(QString, sent);
    // failureOf gives an empty string when openLink succeeds. Exactly one "launch" call must then
    // be recorded, with {"url": sent} as its arguments.
    QCOMPARE(test_support::failureOf(links::openLink(target)), QString());
    QCOMPARE(launches().size(), 1);
    QCOMPARE(launches().first().method, "launch");
    QCOMPARE(launches().first().args, nlohmann::json({{"url", sent.toStdString()}}));
  }

  // An invalid answer QVariant becomes no reply at all, which ends in the missing-plugin failure.
  // In the last row the target cannot be parsed as a URI, so openLink fails before the channel is
  // used and zero launches are expected.
  void handlerFailures_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QVariant>("answer");  // the reply document as JSON text; invalid: nobody answers
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("calls");
    QTest::newRow("not opened") << "http://www.brenvale.example" << QVariant(R"({"result":false})")
                                << "Exception: Could not launch http://www.brenvale.example" << 1;
    QTest::newRow("mail not opened") << "mailto:a@b.example" << QVariant(R"({"result":false})")
                                     << "Exception: Could not launch mailto:a@b.example" << 1;
    QTest::newRow("no opener") << "https://a.example" << QVariant()
                               << "MissingPluginException(No implementation found for method launch on channel "
                                  "LinkOpenerChannel)"
                               << 1;
    QTest::newRow("the opener's own failure")
        << "https://a.example" << QVariant(R"({"error":{"code":"bad","message":"no","details":null}})")
        << "PlatformException(bad, no, null, null)" << 1;
    QTest::newRow("no URI") << "http://[::1" << QVariant(R"({"result":true})") << "FormatException: Invalid URI" << 0;
  }
  void handlerFailures() {
    QFETCH(QString, target);
    QFETCH(QVariant, answer);
    QFETCH(QString, printed);
    QFETCH(int, calls);
    // JSON text is parsed into the reply document, and an invalid variant becomes std::nullopt, so
    // the handler returns no reply.
    m_answer = answer.isValid() ? std::optional(nlohmann::json::parse(answer.toString().toStdString())) : std::nullopt;
    QCOMPARE(test_support::failureOf(links::openLink(target)), printed);
    QCOMPARE(int(launches().size()), calls);
  }

  // activate() takes an href string and returns before the opener replies. A failing launch
  // surfaces later on the console as "Unhandled Exception: ...", and hrefs that name no link are
  // ignored.
  void aTapStartsTheHandlerWithoutWaiting() {
    links::Linkifier linkifier;
    linkifier.setText("Forms: www.brenvale.example/forms. Mail office@brenvale.example");
    m_answer = fake::Host::result(false);
    linkifier.activate("0");
    // Nothing has been asked yet: the channel answers through the event loop.
    QVERIFY(m_console->lines().isEmpty());
    QTRY_COMPARE(m_console->lines(),
                 QStringList{"Unhandled Exception: Exception: Could not launch http://www.brenvale.example/forms"});
    m_console->clear();
    m_answer = fake::Host::result(true);
    linkifier.setFocusedLink(1);
    linkifier.activateFocused();
    linkifier.activate("7");      // names no link
    linkifier.activate("forms");  // nor does this
    // Two launches in all, the first tap and the focused e-mail link; "7" and "forms" added none.
    QTRY_COMPARE(launches().size(), 2);
    QCOMPARE(launches().last().args, nlohmann::json({{"url", "mailto:office@brenvale.example"}}));
    // The sentinel: one more call through the same channel, after which nothing else came.
    QCOMPARE(test_support::failureOf(links::openLink("https://sentinel.example")), QString());
    QCOMPARE(launches().size(), 3);
    QVERIFY(m_console->lines().isEmpty());
  }
};

// Creates the application and runs every private slot as a test, calling init and cleanup around
// each one.
QTEST_MAIN(LinksTest)
#include "tst_links.moc"
