// The JSON reader itself, and the two channel decoders on hostile messages: a reply that the
// application cannot read fails with a format failure that does not quote it; a call that a
// plugin cannot read is no method call; wide messages decode.
#include <QtTest>

#include "common/method_call.h"
#include "hostile.h"
#include "kit/failure.h"
#include "kit/json_reader.h"
#include "messaging/channel.h"

namespace {
// Returns the printed form of the FormatError the reader throws, or an empty string when the text
// reads; other exception types propagate.
QString readFailure(const QByteArray& text) {
  try {
    (void)kit::readOrderedJson(text.toStdString());
  } catch (const kit::FormatError& e) {
    return e.printed();
  }
  return {};
}
std::optional<plugin::MethodCall> parseCall(const QByteArray& bytes) {
  return plugin::parseMethodCall(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}
}  // namespace

class HostileChannelTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void readerFailures_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("printed");  // empty: read
    const QString deep = "FormatException: Nested deeper than 64 levels (at offset %1)";
    // 64 levels read; in 65 levels, the opening bracket at offset 64 fails.
    QTest::newRow("64 levels") << hostile::nested(64) << QString();
    QTest::newRow("65 levels") << hostile::nested(65) << deep.arg(64);
    // Brackets inside strings are skipped. The outer brace is level 1, and the 63 brackets run
    // from offset 17 to 79. The inner object's brace, at offset 80, is level 65.
    QTest::newRow("brackets in texts do not count")
        << "{\"a\":\"[[{\\\"\",\"c\":" + hostile::nested(63, "{\"b\":\"]]\"}") + '}' << deep.arg(80);
    // The failure names an offset, not the text, so no string value from the input appears; the
    // number begins at offset 26.
    QTest::newRow("beyond a double") << QByteArray(R"({"password":"hunter2","n":1e400})")
                                     << "FormatException: Number out of range (at offset 26)";
    // A number that underflows is accepted as 0, unlike one that overflows.
    QTest::newRow("below the smallest double reads as zero") << QByteArray("[1e-400]") << QString();
    QTest::newRow("bad literal after a secret") << QByteArray(R"({"password":"hunter2",x})")
                                                << "FormatException: Unexpected character (at offset 22)";
    // Whitespace after the value is allowed; the first other character, at offset 3, fails.
    QTest::newRow("trailing text") << QByteArray("{} hunter2") << "FormatException: Unexpected character (at offset 3)";
    // Empty input fails at offset 0.
    QTest::newRow("empty") << QByteArray() << "FormatException: Unexpected end of input (at offset 0)";
  }
  void readerFailures() {
    QFETCH(QByteArray, text);
    QFETCH(QString, printed);
    QCOMPARE(readFailure(text), printed);
  }

  void repeatedKeysKeepTheirFirstPlaceAndLastValue() {
    // The repeated key keeps its first position and takes the later value.
    QCOMPARE(kit::readOrderedJson(R"({"a":1,"b":2,"a":3})").dump(), std::string(R"({"a":3,"b":2})"));
    // Past the size from which the reader finds keys through an index.
    const auto wide = kit::readOrderedJson(('{' + hostile::manyMembers(40) + R"("k3":"x"})").toStdString());
    // The 41st member repeats k3, so the size stays 40 and k3 keeps index 3.
    QCOMPARE(wide.size(), size_t(40));
    QCOMPARE(std::next(wide.begin(), 3).key(), std::string("k3"));
    QCOMPARE(std::next(wide.begin(), 3).value(), nlohmann::ordered_json("x"));
  }

  void undecodableRepliesFailWithoutQuotingThem_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("printed");
    const QString on = " in a reply on channel plugins/test";
    // The reply's opening brace is level 1 and the brackets start at offset 10, so level 65 falls
    // at 10 + 63 = 73.
    QTest::newRow("nested 100000 deep") << R"({"result":)" + hostile::nested(hostile::kDeep) + '}'
                                        << "FormatException: Nested deeper than 64 levels (at offset 73)" + on;
    QTest::newRow("beyond a double") << QByteArray(R"({"result":{"token":"t0k3n","n":1e400}})")
                                     << "FormatException: Number out of range (at offset 31)" + on;
    QTest::newRow("not JSON") << QByteArray(R"({"result":"t0k3n"!})")
                              << "FormatException: Unexpected character (at offset 17)" + on;
    // A reply that reads but is not an object fails without an offset.
    QTest::newRow("not an object") << QByteArray("[\"t0k3n\"]") << "FormatException: Unexpected reply on channel plugins/test";
  }
  void undecodableRepliesFailWithoutQuotingThem() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, printed);
    QString failure;
    try {
      (void)platform::decodeReply(reply, "plugins/test");
    } catch (...) {
      // printedForm is used whatever type decodeReply throws, so every row compares text.
      failure = kit::printedForm(std::current_exception());
    }
    QCOMPARE(failure, printed);
  }

  void wideRepliesDecode() {
    const auto reply = platform::decodeReply(R"({"result":)" + hostile::wideObject(R"("token":"t")") + '}', "c");
    QVERIFY(reply.answered);
    QVERIFY(!reply.hasError);
    // kWide generated keys plus token.
    QCOMPARE(reply.result.size(), size_t(hostile::kWide + 1));
    QCOMPARE(reply.result["token"], nlohmann::json("t"));
  }

  void hostileCallsAreNoMethodCalls_data() {
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<bool>("isCall");
    // The call's own brace is level 1: 63 nested brackets reach level 64 and parse, while 64 reach
    // level 65 and fail.
    QTest::newRow("args 63 deep") << R"({"method":"m","args":)" + hostile::nested(63) + '}' << true;
    QTest::newRow("args 64 deep") << R"({"method":"m","args":)" + hostile::nested(64) + '}' << false;
    QTest::newRow("args 100000 deep") << R"({"method":"m","args":)" + hostile::nested(hostile::kDeep) + '}' << false;
    // A number out of range makes the whole call unreadable.
    QTest::newRow("args beyond a double") << QByteArray(R"({"method":"m","args":[1e400]})") << false;
    QTest::newRow("args with many keys") << R"({"method":"m","args":)" + hostile::wideObject("\"x\":1") + '}' << true;
  }
  void hostileCallsAreNoMethodCalls() {
    QFETCH(QByteArray, call);
    QFETCH(bool, isCall);
    const auto parsed = parseCall(call);
    QCOMPARE(parsed.has_value(), isCall);
    // A parsed call keeps its method name.
    if (parsed) QCOMPARE(parsed->method, std::string("m"));
  }
};

QTEST_GUILESS_MAIN(HostileChannelTest)
#include "tst_hostile_channel.moc"
