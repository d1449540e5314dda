// The list answers are read by a fast road (the body's bytes straight into records) and, for
// whatever that road does not take, by the reference reader (decoded text, JSON value, fromJson).
// On each tricky body both must give the same records or the same failure.
#include <QtTest>

#include "core/services/student_answer.h"
#include "kit/failure.h"

using namespace student_answer;

namespace {

// Prints a present text in double quotes and an absent one as none, so an empty text ("") and a
// missing member stay apart in the compared strings.
QString describe(const std::optional<QString>& text) { return text ? "\"" + *text + "\"" : QStringLiteral("none"); }

// Each lesson becomes its ten fields joined by '|' and the lessons are joined by ", " inside
// "lessons[...]". An empty list therefore prints "lessons[]", and the expected strings in the data
// rows follow this exact shape.
QString describe(const QList<Lesson>& lessons) {
  QStringList parts;
  for (const Lesson& l : lessons)
    parts << QStringList{QString::number(l.lessonId), QString::number(l.subjectId), l.title, l.teacher, l.time,
                         l.lessonDate, l.videoUrl, l.description, describe(l.thumbnail), describe(l.videoDuration)}
                 .join('|');
  return "lessons[" + parts.join(", ") + "]";
}

// The image is printed as it stands, so a message without an image shows two bars in a row, as in
// "9|t|b||read|c".
QString describe(const QList<MessagePtr>& messages) {
  QStringList parts;
  for (const MessagePtr& m : messages)
    parts << QStringList{QString::number(m->id), m->title, m->body, m->image, m->isRead() ? "read" : "unread",
                         m->createdAt}
                 .join('|');
  return "messages[" + parts.join(", ") + "]";
}

// Runs one reader and turns either its records or whatever it throws into a single string. This
// lets the fast and the reference reader be compared with QCOMPARE whether they succeed or fail,
// for example "TypeError: Lesson: expected a map, found an integer".
template <class Read>
QString outcome(Read read) {
  try {
    return describe(read());
  } catch (...) {
    return kit::printedForm(std::current_exception());
  }
}

// kLesson holds the members of one lesson without braces, so rows can wrap it, append members or
// replace one. kLesson.mid(14) drops the 14 bytes of "lesson_id":1, so a row can put its own
// lesson_id in front.
const QByteArray kLesson =
    R"("lesson_id":1,"subject_id":2,"title":"T","teacher":"A","time":"9","lesson_date":"d","video_url":"v","description":"x")";
const QByteArray kMessage = R"("id":9,"title":"t","body":"b","created_at":"c")";

// nested(3) gives "[[[]]]". Inside "[{", the outer list and the object already take two levels, so
// nested(62) reaches 64 levels in all and nested(63) reaches 65.
QByteArray nested(int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); }

}  // namespace

class AnswerReadersTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void lessonsAsReference_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");  // also what the reference reader gives
    const QByteArray json = "application/json";
    const QByteArray utf8 = "application/json; charset=utf-8";
    const QString one = "lessons[1|2|T|A|9|d|v|x|none|none]";
    QTest::newRow("plain") << json << "[{" + kLesson + "}]" << one;
    QTest::newRow("empty list") << json << QByteArray("[]") << "lessons[]";
    // Both values of the repeated lesson_id are integers and the last one is 1, so the record
    // equals the plain row. The next row shows that a wrong type in the last value fails even when
    // an earlier value was valid.
    QTest::newRow("repeated member: last value")
        << json << "[{" + kLesson + R"(,"lesson_id":5,"lesson_id":1})" + "]" << one;
    QTest::newRow("repeated member: last value breaks")
        << json << "[{" + kLesson + R"(,"lesson_id":"1"})" + "]"
        << "TypeError: Lesson.lesson_id: expected an integer, found a text";
    // -0 is read as the integer 0 and is not rejected as a real number.
    QTest::newRow("minus zero is an integer")
        << json << R"([{"lesson_id":-0,)" + kLesson.mid(14) + "}]" << "lessons[0|2|T|A|9|d|v|x|none|none]";
    QTest::newRow("real id") << json << R"([{"lesson_id":1.0,)" + kLesson.mid(14) + "}]"
                             << "TypeError: Lesson.lesson_id: expected an integer, found a real number";
    // 9223372036854775808 is one above the largest signed 64-bit integer and is reported as an
    // integer out of range. The next row, 2^64, is reported as a real number instead.
    QTest::newRow("id above 64 bits signed") << json << R"([{"lesson_id":9223372036854775808,)" + kLesson.mid(14) + "}]"
                                             << "TypeError: Lesson.lesson_id: expected an integer, found an integer out of range";
    QTest::newRow("id above 64 bits") << json << R"([{"lesson_id":18446744073709551616,)" + kLesson.mid(14) + "}]"
                                      << "TypeError: Lesson.lesson_id: expected an integer, found a real number";
    // video_duration takes only text or null, so a number fails the whole list rather than being
    // converted.
    QTest::newRow("numeric duration") << json << "[{" + kLesson + R"(,"video_duration":120})" + "]"
                                      << "TypeError: Lesson.video_duration: expected a text or null, found an integer";
    QTest::newRow("not an object") << json << QByteArray("[1]")
                                   << "TypeError: Lesson: expected a map, found an integer";
    QTest::newRow("not a list") << json << "{" + kLesson + "}"
                                << "TypeError: getLessonsForSubjectAndClass answer: expected a list, found a map";
    QTest::newRow("byte order mark, utf-8") << utf8 << "\xEF\xBB\xBF[{" + kLesson + "}]" << one;
    QTest::newRow("escaped pair and NUL") << json << R"([{)" + QByteArray(kLesson).replace(R"("title":"T")", R"("title":"\ud83d\ude00\u0000")") + "}]"
                                          << QString("lessons[1|2|") + QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0) + "|A|9|d|v|x|none|none]";
    // The pooled texts drop a leading byte order mark as QString::fromUtf8 does.
    QTest::newRow("byte order mark opening a title")
        << json << "[{" + QByteArray(kLesson).replace(R"("title":"T")", "\"title\":\"\xEF\xBB\xBFT\"") + "}]" << one;
    // The offset is 17, the closing quote after the escape: a high surrogate is only rejected once
    // no low surrogate follows it.
    QTest::newRow("lone surrogate") << json << QByteArray(R"([{"title":"\ud800"}])")
                                    << "FormatException: Unexpected character (at offset 17)";
    // With no charset, JSON bytes that are not valid UTF-8 are read one character per byte, so
    // 0xE9 becomes U+00E9.
    QTest::newRow("latin-1 bytes without charset")
        << json << "[{" + QByteArray(kLesson).replace(R"("title":"T")", "\"title\":\"caf\xe9\"") + "}]"
        << QString("lessons[1|2|caf") + QChar(0xe9) + "|A|9|d|v|x|none|none]";
    // A named ISO-8859-1 charset wins over valid UTF-8 bytes: the two bytes become two characters,
    // U+00C3 and U+00A9.
    QTest::newRow("utf-8 bytes named latin-1")
        << QByteArray("application/json; charset=iso-8859-1")
        << "[{" + QByteArray(kLesson).replace(R"("title":"T")", "\"title\":\"\xc3\xa9\"") + "}]"
        << QString("lessons[1|2|") + QChar(0xc3) + QChar(0xa9) + "|A|9|d|v|x|none|none]";
    // The offset counts bytes of the body: '[' is at 0 and '"' is at 1, so the high byte is at 2.
    QTest::newRow("us-ascii high byte") << QByteArray("application/json; charset=us-ascii") << QByteArray("[\"\xe9\"]")
                                        << "FormatException: Invalid US-ASCII byte (at offset 2)";
    QTest::newRow("utf-8 malformed") << utf8 << QByteArray("[\"\xc3(\"]")
                                     << "FormatException: Invalid UTF-8 byte (at offset 2)";
    QTest::newRow("64 levels") << json << "[{" + kLesson + ",\"extra\":" + nested(62) + "}]" << one;
    // The body starts with "[{" (offsets 0 and 1), then 117 bytes of kLesson and 9 bytes of
    // ,"extra":, so the first extra '[' sits at 128 and is level 3. The 63rd extra '[', at 128 +
    // 62 = 190, opens level 65 and is the reported position.
    QTest::newRow("65 levels") << json << "[{" + kLesson + ",\"extra\":" + nested(63) + "}]"
                               << "FormatException: Nested deeper than 64 levels (at offset 190)";
    // The "x" after "[] " is at offset 3; whitespace after the value is allowed, but any other
    // text is not.
    QTest::newRow("trailing text") << json << QByteArray("[] x") << "FormatException: Unexpected character (at offset 3)";
    QTest::newRow("empty body") << json << QByteArray() << "FormatException: Unexpected end of input (at offset 0)";
  }
  void lessonsAsReference() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    // The reference road decodes the text, parses a JSON value and then maps it. The fast road
    // reads the records straight from the bytes.
    const QString reference = outcome([&] { return readLessons(readJson(decodeText(contentType, body))); });
    const QString fast = outcome([&] { return readLessonsAnswer(contentType, body); });
    // Comparing with the reference first shows whether the two roads diverge. The second
    // comparison pins both of them to the written expectation.
    QCOMPARE(fast, reference);
    QCOMPARE(fast, expected);
  }

  void messagesAsReference_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    // Only 1 and 1.0 count as read. The next row shows that true, the text "1" and 2 all read as
    // unread rather than failing.
    QTest::newRow("is_read 1") << R"({"messages":[{)" + kMessage + R"(,"is_read":1}]})"
                               << "messages[9|t|b||read|c]";
    QTest::newRow("is_read 1.0") << R"({"messages":[{)" + kMessage + R"(,"is_read":1.0}]})"
                                 << "messages[9|t|b||read|c]";
    QTest::newRow("is_read true, text, 2") << R"({"messages":[{)" + kMessage + R"(,"is_read":true},{)" + kMessage +
                                                  R"(,"is_read":"1"},{)" + kMessage + R"(,"is_read":2}]})"
                                           << "messages[9|t|b||unread|c, 9|t|b||unread|c, 9|t|b||unread|c]";
    // The later messages member, null, replaces the earlier list, so the answer fails although a
    // valid list came first.
    QTest::newRow("repeated messages: last counts") << R"({"messages":[{)" + kMessage + R"(}],"messages":null})"
                                                    << "TypeError: fetchMessages answer.messages: expected a list, found null";
    // An absent messages member is reported as "found nothing", which keeps it distinct from an
    // explicit null.
    QTest::newRow("no messages") << QByteArray("{}")
                                 << "TypeError: fetchMessages answer.messages: expected a list, found nothing";
    // A null image is accepted in the first message, but the 7 in the second message fails the
    // whole answer.
    QTest::newRow("image null, image 7") << R"({"messages":[{)" + kMessage + R"(,"image":null},{)" + kMessage +
                                                R"(,"image":7}]})"
                                         << "TypeError: Message.image: expected a text or null, found an integer";
  }
  void messagesAsReference() {
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    // The message rows all use plain JSON without a charset, so decoding is the same for every row
    // and only the body varies.
    const QByteArray json = "application/json";
    const QString reference = outcome([&] { return readMessages(readJson(decodeText(json, body))); });
    const QString fast = outcome([&] { return readMessagesAnswer(json, body); });
    QCOMPARE(fast, reference);
    QCOMPARE(fast, expected);
  }

  // One object with very many members, all but the last repeated: still read, last value counts.
  void wideObject() {
    // Adds 100000 unknown members, "k0" to "k99999", none of them part of a lesson, and then a
    // second title. Only that final title, "last", changes the record.
    QByteArray body = "[{" + kLesson;
    for (int i = 0; i < 100000; ++i) body += ",\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i);
    body += ",\"title\":\"last\"}]";
    QCOMPARE(outcome([&] { return readLessonsAnswer("application/json", body); }),
             "lessons[1|2|last|A|9|d|v|x|none|none]");
  }
};

QTEST_GUILESS_MAIN(AnswerReadersTest)
#include "tst_answer_readers.moc"
