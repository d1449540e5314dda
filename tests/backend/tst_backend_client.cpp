// The client's StudentService, all twelve operations, against the real local back-end with the
// seeded school: what a student sees after signing in, and what the calls change there.
#include "backend_checks.h"
#include "backend_fixture.h"

#include "core/prefs.h"
#include "core/services/student_service.h"
#include "kit/failure.h"
#include "stores/preferences_store.h"
#include "test_util.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace backend_test;
using test_support::failureOf;
using test_support::runTask;

namespace {

// Every service built with fixedDevice reports this id, so the stored record and the back-end's
// student row can be compared with it exactly.
const QString kDevice = QStringLiteral("backend-test-device");

// Wraps the constant in the coroutine shape StudentService takes as its device-id source; the task
// completes at once with kDevice.
StudentService::DeviceIdSource fixedDevice() {
  return []() -> QCoro::Task<QString> { co_return kDevice; };
}

// The value must hold a JSON string; seed fields read with it are expected to be text.
QString str(const Json& value) { return QString::fromStdString(value.get<std::string>()); }

}  // namespace

// Runs against one back-end started once for the whole case, and Qt Test runs the slots in
// declaration order, so later slots depend on earlier ones. The sign-in leaves the device bound,
// the message slot marks one message read, and the sign-out at the end clears the device the
// sign-in set.
class BackendClient : public QObject {
  Q_OBJECT

private:
  BackendServer m_server;
  // Takes the preferences that sign-in writes; the directory is removed together with the test
  // object.
  QTemporaryDir m_prefsDir;
  // The seed the back-end starts from. It serves as the expected data, so the checks follow the
  // seed instead of fixed counts.
  Json m_seed;

  // Collects one student's seed messages in seed order; a student with no messages gives an empty
  // array rather than null.
  Json seedMessagesOf(qint64 studentId) const {
    Json list = Json::array();
    for (const Json& m : m_seed["messages"]) {
      if (m["student_id"] == studentId) list.push_back(m);
    }
    return list;
  }

private slots:
  // The base address and CA file are only known once the server is running. The store is reset and
  // fetched again only after BRENVALE_DATA_DIR is set, so the instance handed to setPrefs is
  // created with the temporary directory in its environment.
  void initTestCase() {
    m_seed = loadSeedFile();
    QVERIFY(m_seed.is_object());
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    qputenv("BRENVALE_BASE_URL", m_server.baseUrl().toUtf8());
    qputenv("BRENVALE_CA_FILE", m_server.caFile().toUtf8());
    qputenv("BRENVALE_DATA_DIR", m_prefsDir.path().toUtf8());
    platform::PreferencesStore::reset();
    setPrefs(runTask(platform::PreferencesStore::getInstance()));
  }

  // Runs before any successful sign-in, so a missing student_data shows that the refused login
  // wrote nothing, not that an earlier record was removed.
  void wrongPasswordIsRefusedAndStoresNothing() {
    StudentService service(fixedDevice());
    QCOMPARE(failureOf(service.login(QStringLiteral("20240001"), QStringLiteral("not-the-password"))),
             QStringLiteral("Exception: Invalid personal ID or password"));
    QVERIFY(!prefs().containsKey(QStringLiteral("student_data")));
  }

  void signInStoresTheStudentWithTheDevice() {
    StudentService service(fixedDevice());
    // login answers with the student id, which is 1 for personal id 20240001 in the seed.
    QCOMPARE(runTask(service.login(QStringLiteral("20240001"), QStringLiteral("brenvale-demo"))), qint64(1));
    const auto stored = prefs().getString(QStringLiteral("student_data"));
    QVERIFY(stored.has_value());
    const Json record = Json::parse(stored->toStdString());
    // The record is compared as dumped text, so the set of keys and every value must match
    // exactly. device_id comes from fixedDevice, and no password key may appear.
    QCOMPARE(dumped(record), dumped(Json{{"student_id", 1}, {"name", "Layla Haddad"},
                                         {"email", "layla.haddad@students.brenvale.example"},
                                         {"personal_id", "20240001"}, {"class_id", 1}, {"device_id", kDevice.toStdString()}}));
    // Saves a push token for student 1; this slot only needs the call to complete without failing.
    runTask(service.saveToken(1));

    // Reading the student back shows that the back-end stored the device at sign-in and returns
    // the password empty.
    const Student student = runTask(service.getStudentInfo(1));
    QCOMPARE(student.deviceId, kDevice);
    QCOMPARE(student.password, QString());
  }

  void unknownStudentFailsWithTheBackEndsText() {
    StudentService service;
    // The service's own prefix wraps the back-end's text, and each layer adds "Exception: ".
    QCOMPARE(failureOf(service.getStudentInfo(999)),
             QStringLiteral("Exception: An error occurred while fetching student info: Exception: Student not found"));
  }

  void classesAndClassInfo() {
    StudentService service;
    const QList<ClassModel> classes = runTask(service.getClasses());
    // Classes come back in seed order, and each icon is the seed's relative path joined to the
    // server's media base.
    QCOMPARE(classes.size(), qsizetype(m_seed["classes"].size()));
    for (qsizetype i = 0; i < classes.size(); ++i) {
      const Json& c = m_seed["classes"][size_t(i)];
      QCOMPARE(classes[i].classId, c["class_id"].get<qint64>());
      QCOMPARE(classes[i].className, str(c["class_name"]));
      QCOMPARE(classes[i].icon, m_server.mediaBase() + str(c["icon"]));
    }
    QCOMPARE(runTask(service.getClassInfo(2)).className, QStringLiteral("Grade 11 - Section B"));
    // An error object has no class members: a type error, not an exception with a message.
    const QString unknown = failureOf(service.getClassInfo(404));
    QVERIFY(!unknown.isEmpty());
    // Checks only that the failure is not the service's own Exception wrapping and leaves the
    // exact text of the type error open.
    QVERIFY2(!unknown.startsWith(QLatin1String("Exception")), qPrintable(unknown));
  }

  void subjectsOfTheClassFromBothOperations() {
    StudentService service;
    const QList<Subject> forClass = runTask(service.getSubjectsForClass(1));
    const QList<Subject> plain = runTask(service.getSubjects(1));
    QStringList expected;
    for (const Json& s : m_seed["subjects"]) {
      if (s["class_id"] == 1) expected << str(s["subject_name"]);
    }
    // Both operations must give the same names, in seed order, for class 1.
    for (const QList<Subject>* list : {&forClass, &plain}) {
      QStringList names;
      for (const Subject& s : *list) names << s.subjectName;
      QCOMPARE(names, expected);
    }
    // Makes sure the seed holds a non-ASCII subject name, so the equality above also covers text
    // that is not plain ASCII.
    QVERIFY(expected.contains(QStringLiteral("اللغة العربية")));
    // The two calls handle a class without subjects differently: getSubjectsForClass fails with a
    // parse error for class 999, while getSubjects returns an empty list for class 3.
    QCOMPARE(failureOf(service.getSubjectsForClass(999)), QStringLiteral("Exception: Failed to parse subjects"));
    QVERIFY(runTask(service.getSubjects(3)).isEmpty());
  }

  void lessonsBySubjectName_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<qint64>("classId");
    QTest::addColumn<qint64>("subjectId");
    // Each row gives a subject's display name, its class, and the subject id the seed files its
    // lessons under. The last row uses a name that another class also has, so class 2 has to
    // select subject 7.
    QTest::newRow("Arabic name") << QStringLiteral("اللغة العربية") << qint64(1) << qint64(4);
    QTest::newRow("name with a space") << QStringLiteral("English Literature") << qint64(1) << qint64(3);
    QTest::newRow("same name, other class") << QStringLiteral("Mathematics") << qint64(2) << qint64(7);
  }

  void lessonsBySubjectName() {
    QFETCH(QString, subject);
    QFETCH(qint64, classId);
    QFETCH(qint64, subjectId);
    StudentService service;
    const QList<Lesson> lessons = runTask(service.getLessonsForSubjectAndClass(subject, classId));
    QList<Json> expected;
    for (const Json& l : m_seed["lessons"]) {
      if (l["subject_id"] == subjectId) expected << l;
    }
    // Lessons must match the seed's lessons for that subject one by one, in seed order. Thumbnail
    // and duration must be present exactly when the seed has them.
    QCOMPARE(lessons.size(), expected.size());
    for (qsizetype i = 0; i < lessons.size(); ++i) {
      const Json& l = expected[i];
      QCOMPARE(lessons[i].lessonId, l["lesson_id"].get<qint64>());
      QCOMPARE(lessons[i].title, str(l["title"]));
      QCOMPARE(lessons[i].videoUrl, m_server.mediaBase() + str(l["video"]));
      QCOMPARE(lessons[i].thumbnail.has_value(), l.contains("thumbnail"));
      QCOMPARE(lessons[i].videoDuration.has_value(), l.contains("video_duration"));
    }
  }

  void messagesCountAndMarkingRead() {
    StudentService service;
    const Json seeded = seedMessagesOf(1);
    // Counted from the seed before any call, which assumes no earlier slot marked a message of
    // student 1 as read.
    const auto unreadInSeed = std::count_if(seeded.begin(), seeded.end(), [](const Json& m) { return !m["is_read"].get<bool>(); });
    QList<MessagePtr> messages = runTask(service.fetchMessages(1));
    QCOMPARE(messages.size(), qsizetype(seeded.size()));
    QCOMPARE(runTask(service.fetchNewNotificationCount(1)), qint64(unreadInSeed));
    // Student 1's messages must include some with an image and some without, so both cases are
    // exercised.
    QVERIFY(std::any_of(messages.begin(), messages.end(), [](const MessagePtr& m) { return !m->image.isEmpty(); }));
    QVERIFY(std::any_of(messages.begin(), messages.end(), [](const MessagePtr& m) { return m->image.isEmpty(); }));

    // Takes the first unread message. Marking it must lower the count by exactly one, and a fresh
    // fetch must show it as read.
    const auto unread = std::find_if(messages.begin(), messages.end(), [](const MessagePtr& m) { return !m->isRead(); });
    QVERIFY(unread != messages.end());
    const qint64 id = (*unread)->id;
    runTask(service.markMessageAsRead(id));
    QCOMPARE(runTask(service.fetchNewNotificationCount(1)), qint64(unreadInSeed - 1));
    messages = runTask(service.fetchMessages(1));
    QVERIFY(std::any_of(messages.begin(), messages.end(), [id](const MessagePtr& m) { return m->id == id && m->isRead(); }));

    // An unknown message id is reported as a failure instead of passing silently.
    QCOMPARE(failureOf(service.markMessageAsRead(4242)), QStringLiteral("Exception: Failed to mark message as read"));
  }

  // Runs after the sign-in slot bound the device, so an empty deviceId shows that logout cleared
  // it.
  void signOutUnbindsTheDevice() {
    StudentService service;
    runTask(service.logout(QStringLiteral("20240001")));
    QCOMPARE(runTask(service.getStudentInfo(1)).deviceId, QString());
    // An unknown personal id fails, with the back-end's "Student not found" wrapped in the
    // service's prefix.
    QCOMPARE(failureOf(service.logout(QStringLiteral("no-such-id"))),
             QStringLiteral("Exception: Failed to logout: Exception: Student not found"));
  }

  void cleanupTestCase() {
    // Resets the preferences singleton before the temporary directory goes away with the test
    // object; stop must return 0.
    platform::PreferencesStore::reset();
    QCOMPARE(m_server.stop(), 0);
  }
};

QTEST_GUILESS_MAIN(BackendClient)
#include "tst_backend_client.moc"
