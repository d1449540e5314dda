// The records' reading rules and their JSON form.
#include <QSignalSpy>
#include <QtTest>

#include "features/home/data/models/classes_model.h"
#include "features/home/data/models/lession_model.h"
#include "features/home/data/models/message_model.h"
#include "features/home/data/models/student_model.h"
#include "features/home/data/models/subject_model.h"
#include "kit/failure.h"

using Json = nlohmann::ordered_json;

namespace {

// Valid base objects, one per record, each with its members in table order. The table rows below
// change or remove one member of a base.
const char* const kStudent =
    R"({"student_id":7,"name":"Lina","email":"l@x.org","password":"pw","personal_id":"P1","class_id":3,"device_id":"dev"})";
const char* const kLesson =
    R"({"lesson_id":1,"subject_id":2,"title":"T","teacher":"Mr A","time":"9:00","lesson_date":"2024-01-02",)"
    R"("video_url":"https://v/1.mp4","description":"D","thumbnail":"https://t/1.png","video_duration":"12:00"})";
const char* const kSubject = R"({"subject_id":4,"subject_name":"Maths","icon":"https://i/4.png"})";
const char* const kClass = R"({"class_id":3,"class_name":"3A","icon":"https://i/c.png"})";
const char* const kMessage =
    R"({"id":9,"title":"Hi","body":"B","image":"https://i/m.png","is_read":0,"created_at":"2024-01-01 10:00"})";

// The object of base with member replaced by value (JSON text), or removed when value is empty.
Json with(const char* base, const char* name, const QByteArray& value) {
  Json object = Json::parse(base);
  // An empty value marks a missing member, so erase it rather than parse empty text.
  if (value.isEmpty())
    object.erase(name);
  else
    object[name] = Json::parse(value.toStdString());
  return object;
}

// Reads the object with the record's fromJson; the type error's printed form, or empty.
QString readFailure(const QString& record, const Json& object) {
  // The parsed records are discarded; only a thrown kit::TypeError is turned into text. Any other
  // exception passes through and fails the test.
  try {
    if (record == "Student")
      (void)Student::fromJson(object);
    else if (record == "Lesson")
      (void)Lesson::fromJson(object);
    else if (record == "Subject")
      (void)Subject::fromJson(object);
    else if (record == "ClassModel")
      (void)ClassModel::fromJson(object);
    else if (record == "Message")
      (void)Message::fromJson(object);
    else
      qFatal("unknown record");
  } catch (const kit::TypeError& e) {
    return e.printed();
  }
  // An empty string is what the table rows expect for an accepted object.
  return {};
}

// Names not matched above fall back to the message base; readFailure still rejects unknown names.
const char* baseOf(const QString& record) {
  if (record == "Student") return kStudent;
  if (record == "Lesson") return kLesson;
  if (record == "Subject") return kSubject;
  if (record == "ClassModel") return kClass;
  return kMessage;
}

}  // namespace

class RecordsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void readsEveryField() {
    const Student s = Student::fromJson(Json::parse(kStudent));
    QCOMPARE(s.studentId, 7);
    QCOMPARE(s.name, "Lina");
    QCOMPARE(s.email, "l@x.org");
    QCOMPARE(s.password, "pw");
    QCOMPARE(s.personalId, "P1");
    QCOMPARE(s.classId, 3);
    QCOMPARE(s.deviceId, "dev");

    const Lesson l = Lesson::fromJson(Json::parse(kLesson));
    QCOMPARE(l.lessonId, 1);
    QCOMPARE(l.subjectId, 2);
    QCOMPARE(l.title, "T");
    QCOMPARE(l.teacher, "Mr A");
    QCOMPARE(l.time, "9:00");
    QCOMPARE(l.lessonDate, "2024-01-02");
    QCOMPARE(l.videoUrl, "https://v/1.mp4");
    QCOMPARE(l.description, "D");
    // The two optional texts are compared as std::optional, so a present value must be set, not
    // just equal.
    QCOMPARE(l.thumbnail, std::optional<QString>("https://t/1.png"));
    QCOMPARE(l.videoDuration, std::optional<QString>("12:00"));

    const Subject sub = Subject::fromJson(Json::parse(kSubject));
    QCOMPARE(sub.subjectId, 4);
    QCOMPARE(sub.subjectName, "Maths");
    QCOMPARE(sub.icon, "https://i/4.png");

    const ClassModel c = ClassModel::fromJson(Json::parse(kClass));
    QCOMPARE(c.classId, 3);
    QCOMPARE(c.className, "3A");
    QCOMPARE(c.icon, "https://i/c.png");

    // Message is read through a MessagePtr; is_read 0 gives false through isRead().
    const MessagePtr m = Message::fromJson(Json::parse(kMessage));
    QCOMPARE(m->id, 9);
    QCOMPARE(m->title, "Hi");
    QCOMPARE(m->body, "B");
    QCOMPARE(m->image, "https://i/m.png");
    QCOMPARE(m->isRead(), false);
    QCOMPARE(m->createdAt, "2024-01-01 10:00");
  }

  // Every rule that rejects a member, and values that the same rules accept.
  void memberRules_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("member");
    // With an empty value, with() removes the member instead of setting it.
    QTest::addColumn<QByteArray>("value");  // JSON text; empty: member missing
    QTest::addColumn<QString>("failure");   // empty: accepted

    // Required integers.
    QTest::newRow("int 7") << "Student"
                           << "student_id" << QByteArray("7") << "";
    QTest::newRow("int negative") << "Student"
                                  << "class_id" << QByteArray("-3") << "";
    QTest::newRow("int text 7") << "Student"
                                << "student_id" << QByteArray("\"7\"")
                                << "TypeError: Student.student_id: expected an integer, found a text";
    // An integral real such as 7.0 is still rejected; the JSON parser's number kind decides, not
    // the value.
    QTest::newRow("int real 7.0") << "Student"
                                  << "student_id" << QByteArray("7.0")
                                  << "TypeError: Student.student_id: expected an integer, found a real number";
    // 1e2 is parsed as a real number, so exponent notation never yields an integer.
    QTest::newRow("int exponent") << "Lesson"
                                  << "lesson_id" << QByteArray("1e2")
                                  << "TypeError: Lesson.lesson_id: expected an integer, found a real number";
    QTest::newRow("int true") << "Subject"
                              << "subject_id" << QByteArray("true")
                              << "TypeError: Subject.subject_id: expected an integer, found a boolean";
    QTest::newRow("int null") << "ClassModel"
                              << "class_id" << QByteArray("null")
                              << "TypeError: ClassModel.class_id: expected an integer, found null";
    QTest::newRow("int missing") << "Message"
                                 << "id" << QByteArray() << "TypeError: Message.id: expected an integer, found nothing";
    QTest::newRow("int list") << "Lesson"
                              << "subject_id" << QByteArray("[1]")
                              << "TypeError: Lesson.subject_id: expected an integer, found a list";
    QTest::newRow("int map") << "Student"
                             << "class_id" << QByteArray("{\"a\":1}")
                             << "TypeError: Student.class_id: expected an integer, found a map";
    // 9223372036854775808 is one past the qint64 maximum: it parses as an unsigned integer and is
    // reported out of range. The next row, the maximum itself, is accepted.
    QTest::newRow("int beyond 64 bits")
        << "Student"
        << "student_id" << QByteArray("9223372036854775808")
        << "TypeError: Student.student_id: expected an integer, found an integer out of range";
    QTest::newRow("int largest") << "Student"
                                 << "student_id" << QByteArray("9223372036854775807") << "";

    // Required texts.
    QTest::newRow("text empty") << "Student"
                                << "name" << QByteArray("\"\"") << "";
    QTest::newRow("text number") << "Student"
                                 << "personal_id" << QByteArray("12345")
                                 << "TypeError: Student.personal_id: expected a text, found an integer";
    QTest::newRow("text null") << "Lesson"
                               << "description" << QByteArray("null")
                               << "TypeError: Lesson.description: expected a text, found null";
    QTest::newRow("text missing") << "Message"
                                  << "created_at" << QByteArray()
                                  << "TypeError: Message.created_at: expected a text, found nothing";
    QTest::newRow("text false") << "ClassModel"
                                << "class_name" << QByteArray("false")
                                << "TypeError: ClassModel.class_name: expected a text, found a boolean";
    QTest::newRow("text list") << "Subject"
                               << "icon" << QByteArray("[]")
                               << "TypeError: Subject.icon: expected a text, found a list";
    // A password of the wrong kind is named by kind only, never by value.
    QTest::newRow("password number") << "Student"
                                     << "password" << QByteArray("314159")
                                     << "TypeError: Student.password: expected a text, found an integer";

    // Texts with a default.
    QTest::newRow("device_id missing") << "Student"
                                       << "device_id" << QByteArray() << "";
    QTest::newRow("device_id null") << "Student"
                                    << "device_id" << QByteArray("null") << "";
    QTest::newRow("device_id 42") << "Student"
                                  << "device_id" << QByteArray("42")
                                  << "TypeError: Student.device_id: expected a text or null, found an integer";
    QTest::newRow("image null") << "Message"
                                << "image" << QByteArray("null") << "";
    QTest::newRow("image 7") << "Message"
                             << "image" << QByteArray("7")
                             << "TypeError: Message.image: expected a text or null, found an integer";

    // Optional texts.
    QTest::newRow("thumbnail missing") << "Lesson"
                                       << "thumbnail" << QByteArray() << "";
    QTest::newRow("video_duration null") << "Lesson"
                                         << "video_duration" << QByteArray("null") << "";
    QTest::newRow("video_duration 120")
        << "Lesson"
        << "video_duration" << QByteArray("120")
        << "TypeError: Lesson.video_duration: expected a text or null, found an integer";
    QTest::newRow("thumbnail map") << "Lesson"
                                   << "thumbnail" << QByteArray("{}")
                                   << "TypeError: Lesson.thumbnail: expected a text or null, found a map";

    // is_read never fails.
    QTest::newRow("is_read text") << "Message"
                                  << "is_read" << QByteArray("\"1\"") << "";
    QTest::newRow("is_read list") << "Message"
                                  << "is_read" << QByteArray("[1]") << "";

    // Members a record does not list are ignored whatever they hold.
    QTest::newRow("unknown member") << "Subject"
                                    << "extra" << QByteArray("{\"deep\":[1,2.5,null]}") << "";
    // Names match with case.
    QTest::newRow("name case") << "ClassModel"
                               << "Class_Id" << QByteArray("\"x\"") << "";
  }
  void memberRules() {
    QFETCH(QString, record);
    QFETCH(QString, member);
    QFETCH(QByteArray, value);
    QFETCH(QString, failure);
    QCOMPARE(readFailure(record, with(baseOf(record), member.toUtf8().constData(), value)), failure);
  }

  void namesCaseExactly() {
    // The correctly named member is removed and only a differently cased one is added, so the
    // member counts as missing.
    Json object = Json::parse(kSubject);
    object.erase("subject_id");
    object["Subject_ID"] = 4;
    QCOMPARE(readFailure("Subject", object), "TypeError: Subject.subject_id: expected an integer, found nothing");
  }

  // A top-level value that is not an object is reported with the record name alone, with no
  // member.
  void notAnObject_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("failure");
    QTest::newRow("student list") << "Student" << QByteArray("[]")
                                  << "TypeError: Student: expected a map, found a list";
    QTest::newRow("message text") << "Message" << QByteArray("\"m\"")
                                  << "TypeError: Message: expected a map, found a text";
    QTest::newRow("lesson null") << "Lesson" << QByteArray("null") << "TypeError: Lesson: expected a map, found null";
  }
  void notAnObject() {
    QFETCH(QString, record);
    QFETCH(QByteArray, json);
    QFETCH(QString, failure);
    QCOMPARE(readFailure(record, Json::parse(json.toStdString())), failure);
  }

  // The first member that breaks its rule, in table order, is the one reported.
  void firstBrokenMemberReported() {
    // Two members are broken in each object; only the earlier one in the record's reading order
    // appears in the error.
    Json object = Json::parse(kStudent);
    object["email"] = 1;
    object["class_id"] = "3";
    QCOMPARE(readFailure("Student", object), "TypeError: Student.email: expected a text, found an integer");
    Json message = Json::parse(kMessage);
    message["title"] = nullptr;
    message["created_at"] = nullptr;
    QCOMPARE(readFailure("Message", message), "TypeError: Message.title: expected a text, found null");
  }

  // Only a number equal to 1 reads as true: 1, 1.0 and 1e0. Any other number, a boolean, the text
  // "1", null, a missing member or a map reads as false.
  void isRead_data() {
    QTest::addColumn<QByteArray>("value");  // empty: missing
    QTest::addColumn<bool>("read");
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("1.0") << QByteArray("1.0") << true;
    QTest::newRow("1e0") << QByteArray("1e0") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("2") << QByteArray("2") << false;
    QTest::newRow("-1") << QByteArray("-1") << false;
    QTest::newRow("1.5") << QByteArray("1.5") << false;
    QTest::newRow("true") << QByteArray("true") << false;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("text 1") << QByteArray("\"1\"") << false;
    QTest::newRow("null") << QByteArray("null") << false;
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("map") << QByteArray("{\"v\":1}") << false;
  }
  void isRead() {
    QFETCH(QByteArray, value);
    QFETCH(bool, read);
    // The same base message with only is_read replaced or removed.
    QCOMPARE(Message::fromJson(with(kMessage, "is_read", value))->isRead(), read);
  }

  void textsAreTakenUnchanged() {
    Json object = Json::parse(kSubject);
    // Non-ASCII UTF-8 with leading and trailing spaces and a newline; the expected QString keeps
    // every byte unchanged.
    object["subject_name"] = "  \xD8\xB1\xD9\x8A\xD8\xA7\xD8\xB6\xD9\x8A\xD8\xA7\xD8\xAA \n";
    const Subject s = Subject::fromJson(object);
    QCOMPARE(s.subjectName, QString::fromUtf8("  رياضيات \n"));
  }

  void messageDefaultsAndChange() {
    // Built without an image member, so the default applies.
    const MessagePtr m = Message::fromJson(with(kMessage, "image", QByteArray()));
    QCOMPARE(m->image, QString());
    QSignalSpy changed(m.get(), &Message::isReadChanged);
    m->setIsRead(true);
    QVERIFY(m->isRead());
    QCOMPARE(m->property("isRead").toBool(), true);
    // Setting the same value again emits nothing, so the spy counts one change.
    m->setIsRead(true);
    QCOMPARE(changed.count(), 1);
  }

  // Message is not in this table. The other bases are already written in table order, so three
  // rows reuse them as the expected output.
  void toJsonOrder_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("Student") << "Student"
                             << QByteArray(R"({"student_id":7,"name":"Lina","email":"l@x.org","password":"pw",)"
                                           R"("personal_id":"P1","class_id":3,"device_id":"dev"})");
    QTest::newRow("Lesson") << "Lesson" << QByteArray(kLesson);
    QTest::newRow("Subject") << "Subject" << QByteArray(kSubject);
    QTest::newRow("ClassModel") << "ClassModel" << QByteArray(kClass);
  }
  void toJsonOrder() {
    QFETCH(QString, record);
    QFETCH(QByteArray, expected);
    // Read from an object whose members come in reverse order: the written order is the table's.
    const Json source = Json::parse(baseOf(record));
    Json reversed = Json::object();
    std::vector<std::pair<std::string, Json>> members;
    for (auto it = source.begin(); it != source.end(); ++it) members.emplace_back(it.key(), it.value());
    for (auto it = members.rbegin(); it != members.rend(); ++it) reversed[it->first] = it->second;
    Json written;
    if (record == "Student") written = Student::fromJson(reversed).toJson();
    if (record == "Lesson") written = Lesson::fromJson(reversed).toJson();
    if (record == "Subject") written = Subject::fromJson(reversed).toJson();
    if (record == "ClassModel") written = ClassModel::fromJson(reversed).toJson();
    QCOMPARE(QByteArray::fromStdString(written.dump()), expected);
  }

  void toJsonAbsentValues() {
    Json lesson = Json::parse(kLesson);
    lesson.erase("thumbnail");
    lesson.erase("video_duration");
    const Lesson l = Lesson::fromJson(lesson);
    QVERIFY(!l.thumbnail && !l.videoDuration);
    const Json written = l.toJson();
    // Absent optionals are written as explicit nulls, and reading that output gives absent values
    // again.
    QVERIFY(written.contains("thumbnail") && written["thumbnail"].is_null());
    QVERIFY(written.contains("video_duration") && written["video_duration"].is_null());
    const Lesson again = Lesson::fromJson(written);
    QVERIFY(!again.thumbnail && !again.videoDuration);

    // A null device_id reads as an empty QString and is written back as "" rather than null, so
    // the round trip is stable.
    const Student s = Student::fromJson(with(kStudent, "device_id", "null"));
    QCOMPARE(s.deviceId, QString());
    QVERIFY(s.toJson()["device_id"].is_string());
    QCOMPARE(s.toJson()["device_id"].get<std::string>(), "");
    QCOMPARE(Student::fromJson(s.toJson()).deviceId, QString());
  }

  void integersStayIntegers() {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly. Getting it back unchanged
    // shows the value never passes through a double.
    const Json written = Student(-5, "n", "e", "p", "007", 9007199254740993LL, "").toJson();
    QVERIFY(written["student_id"].is_number_integer());
    QCOMPARE(written["student_id"].get<qint64>(), -5);
    // personal_id "007" stays text with its leading zeros.
    QVERIFY(written["personal_id"].is_string());
    QCOMPARE(written["class_id"].get<qint64>(), 9007199254740993LL);
    QCOMPARE(
        QByteArray::fromStdString(written.dump()),
        QByteArray(
            R"({"student_id":-5,"name":"n","email":"e","password":"p","personal_id":"007","class_id":9007199254740993,"device_id":""})"));
  }
};

QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
