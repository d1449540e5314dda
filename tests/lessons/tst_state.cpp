// The lessons screen's state without a window: what it asks for, what the body shows for each
// answer, what it prints, what a build (language, theme) asks again, which answer it follows,
// which lesson a watch button opens, and the cards' subtitles and pictures.
#include <QtTest>

#include "features/home/view/subject_content_page.h"
#include "kit/assets.h"
#include "lessons_fixture.h"
#include "screen_fixture.h"

using namespace home_test;
using namespace lessons_test;

// Registers ScriptedAnswer with the meta-type system so it can sit in a QVariant, which
// QTest::addColumn<ScriptedAnswer> and QFETCH in bodyFollowsTheAnswer need.
Q_DECLARE_METATYPE(test_support::ScriptedAnswer)

class LessonsStateTest : public QObject {
  Q_OBJECT
  FakeServer m_server;
  // Built anew in init and dropped in cleanup, so each test function starts from its own
  // environment.
  std::unique_ptr<AppEnvironment> m_env;
  // Replaced in every init, so counts of printed lines in one test never include lines from an
  // earlier one; cleanup drops it before the environment.
  std::unique_ptr<test_support::ConsoleCapture> m_console;

  // A state as the page makes it: arguments first, then complete.
  static std::unique_ptr<SubjectContentPageState> shown(const QString& subject = "Physics", qint64 classId = 3) {
    auto state = std::make_unique<SubjectContentPageState>();
    state->setSubjectName(subject);
    state->setClassId(classId);
    // The state takes ownership of this handle: anAnswerAfterThePageWentIsIgnored checks that
    // resetting the state also destroys it.
    state->setStudentService(new StudentServiceHandle(std::make_unique<StudentService>()));
    // Called last, as the page would, so the first build already sees the subject, class id and
    // service; right after it the body reports loading.
    state->componentComplete();
    return state;
  }
  // Counts only requests recorded since init cleared the server, so a test's count starts at zero.
  int requestCount() const { return int(requestsTo(m_server, kLessonsPath).size()); }
  int printedStarting(const QString& prefix) const {
    int n = 0;
    // A bool adds as 0 or 1, so n is the number of captured lines that begin with prefix.
    for (const QString& l : m_console->lines()) n += l.startsWith(prefix);
    return n;
  }

private Q_SLOTS:
  // One server serves every test function; init clears and rescripts it between tests.
  void initTestCase() { QVERIFY(m_server.start()); }
  void init() {
    // Reset in every init because the proxy tests point the variable at their own proxy, which
    // would otherwise leak into the next test.
    qputenv("BRENVALE_BASE_URL", m_server.baseUrl().toUtf8());
    m_server.clear();
    // The default answer for every test: three lessons whose pictures live under the given base;
    // bodyFollowsTheAnswer scripts its own answer over it.
    m_server.script(kLessonsPath, ScriptedAnswer::json(lessonsJson(threeLessons("https://pictures.example"))));
    m_env = std::make_unique<AppEnvironment>();
    m_console = std::make_unique<test_support::ConsoleCapture>();
  }
  void cleanup() {
    m_console.reset();
    m_env.reset();
  }

  void firstBuildAsksForTheSubjectOfTheClass() {
    // Arabic text and an ampersand check that the subject reaches the server unchanged through the
    // form encoding.
    const QString subject = QString::fromUtf8("اللغة العربية & co");
    auto state = shown(subject, 12);
    // Loading is already true before any event has run; QTRY_VERIFY then spins the event loop
    // until the answer is handled.
    QVERIFY(state->body()->loading());
    QTRY_VERIFY(state->body()->finished());
    QCOMPARE(requestCount(), 1);
    const RecordedRequest request = requestsTo(m_server, kLessonsPath).first();
    QCOMPARE(request.method, "POST");
    QCOMPARE(field(request, "subject"), subject);
    // The class id is compared as form text, so 12 arrives as "12".
    QCOMPARE(field(request, "class_id"), "12");
    QVERIFY(m_console->lines().contains(
        "Lessons: [Instance of 'Lesson', Instance of 'Lesson', Instance of 'Lesson']"));
  }

  void bodyFollowsTheAnswer_data() {
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("error");  // a prefix of the printed failure
    QTest::newRow("status 500") << ScriptedAnswer::json("[]", 500) << true << false
                                << "Exception: Failed to load lessons";
    // A 204 with an empty body fails with the same message as a 500 with a valid empty list.
    QTest::newRow("status 204") << ScriptedAnswer::json("", 204) << true << false << "Exception: Failed to load lessons";
    QTest::newRow("empty list") << ScriptedAnswer::json("[]") << false << true << "";
    // Not a list of lessons: failures of their own kind, not exceptions with a message.
    QTest::newRow("an object") << ScriptedAnswer::json(R"({"error":"x"})") << true << false << "";
    // Replacing the null duration with the number 120 makes an otherwise valid lesson fail, so
    // video_duration is accepted here only as null.
    QTest::newRow("numeric duration") << ScriptedAnswer::json(lessonsJson({{1, "A", std::nullopt, std::nullopt}}).replace(
                                             "\"video_duration\":null", "\"video_duration\":120"))
                                      << true << false << "";
  }
  void bodyFollowsTheAnswer() {
    QFETCH(ScriptedAnswer, answer);
    QFETCH(bool, failed);
    QFETCH(bool, empty);
    QFETCH(QString, error);
    m_server.script(kLessonsPath, answer);
    auto state = shown();
    QTRY_VERIFY(!state->body()->loading());
    QCOMPARE(state->body()->failed(), failed);
    QCOMPARE(state->body()->empty(), empty);
    if (failed) {
      QVERIFY(!state->body()->errorText().isEmpty());
      // With a prefix given the text must match exactly; without one it must at least not be an
      // exception message.
      if (!error.isEmpty()) QCOMPARE(state->body()->errorText(), error);
      else QVERIFY(!state->body()->errorText().startsWith("Exception"));
    }
    // "Lessons: " only for a list with lessons in it.
    QCOMPARE(printedStarting("Lessons: "), 0);
    // The service's own lines came all the same.
    QVERIFY(m_console->lines().contains("Response status: " + QString::number(answer.status)));
  }

  void everyBuildAsksAgainAndShowsLoadingUntilItsAnswer() {
    // The lesson answers are held back until the test lets them through.
    FakeServer plain;
    QVERIFY(plain.start());
    plain.script(kLessonsPath, ScriptedAnswer::json(lessonsJson(threeLessons("https://pictures.example"))));
    // Sits between the client and the plain server and holds each lesson request until release, so
    // the loading state can be observed.
    HoldingProxy proxy(plain.serverPort(), kLessonsPath);
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    qputenv("BRENVALE_BASE_URL", proxy.baseUrl().toUtf8());
    auto state = shown();
    QTRY_COMPARE(proxy.held(), 1);
    proxy.release();
    QTRY_VERIFY(state->body()->finished());
    QCOMPARE(state->body()->data().toList().size(), 3);

    // A change of language is a build.
    kit::Registry::instance().find<MyLocalController>()->changeLocale("ar");
    // The locale change starts a new build at once, before any event runs.
    QVERIFY(state->body()->loading());
    QTRY_COMPARE(proxy.held(), 1);
    QVERIFY(state->body()->loading());
    // The previous list is cleared while the new request is held, so no stale lessons show.
    QVERIFY(!state->body()->data().isValid());
    proxy.release();
    QTRY_VERIFY(state->body()->finished());

    // So is a change of theme.
    kit::Registry::instance().find<ThemeController>()->saveThemeToPrefs(true);
    QVERIFY(state->body()->loading());
    QTRY_COMPARE(proxy.held(), 1);
    proxy.release();
    QTRY_VERIFY(state->body()->finished());
    // Three builds, three requests, three printed lists: one initial, one for language, one for
    // theme.
    QCOMPARE(plain.requests().size(), 3);
    QCOMPARE(state->buildCount(), 3);
    QCOMPARE(printedStarting("Lessons: "), 3);
  }

  void onlyTheNewestRequestIsFollowed() {
    FakeServer plain;
    QVERIFY(plain.start());
    plain.script(kLessonsPath, ScriptedAnswer::json(lessonsJson(threeLessons("https://pictures.example"))));
    HoldingProxy proxy(plain.serverPort(), kLessonsPath);
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    qputenv("BRENVALE_BASE_URL", proxy.baseUrl().toUtf8());
    auto state = shown();
    // A second build on top of the one started by componentComplete, so two requests are held
    // together.
    state->build();
    QTRY_COMPARE(proxy.held(), 2);
    proxy.release();
    // Both answers arrive (the service prints a status line for each); one is shown.
    QTRY_COMPARE(printedStarting("Response status: "), 2);
    QTRY_VERIFY(state->body()->finished());
    // Gives a late delivery of the older answer a chance to run before checking that it printed
    // nothing.
    QCoreApplication::processEvents();
    // The body's generation counts builds; 2 means the second build's answer is the one shown.
    QCOMPARE(state->body()->generation(), 2);
    QCOMPARE(printedStarting("Lessons: "), 1);
  }

  void anAnswerAfterThePageWentIsIgnored() {
    FakeServer plain;
    QVERIFY(plain.start());
    plain.script(kLessonsPath, ScriptedAnswer::json(lessonsJson(threeLessons("https://pictures.example"))));
    HoldingProxy proxy(plain.serverPort(), kLessonsPath);
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    qputenv("BRENVALE_BASE_URL", proxy.baseUrl().toUtf8());
    auto state = shown();
    QPointer<StudentServiceHandle> service = state->studentService();
    QTRY_COMPARE(proxy.held(), 1);
    // The page goes with its state, and the state takes its client with it.
    state.reset();
    QVERIFY(!service);
    proxy.release();
    // The request still ends: the service prints its status line once the answer is in.
    QTRY_COMPARE(printedStarting("Response status: "), 1);
    // Lets any queued handling of the answer run, so the checks below would see a print or an
    // unhandled error from the destroyed state.
    QCoreApplication::processEvents();
    QCOMPARE(printedStarting("Lessons: "), 0);
    QCOMPARE(printedStarting("Unhandled"), 0);
  }

  void watchOpensExactlyThatCardsLesson() {
    auto state = shown();
    QTRY_VERIFY(state->body()->finished());
    QSignalSpy pushes(&kit::Navigator::instance(), &kit::Navigator::pushRequested);
    // With three lessons, -1 and 3 are out of range and push nothing; only watch(1) pushes, so one
    // signal is expected.
    state->watch(-1);
    state->watch(3);
    state->watch(1);
    QCOMPARE(pushes.size(), 1);
    QCOMPARE(pushes.first().at(1).toUrl().toString(), "qrc:/qt/qml/Brenvale/App/features/videos/view/VideoDetailPage.qml");
    QCOMPARE(pushes.first().at(3).toInt(), int(kit::Navigator::Default));
    const QVariantMap properties = pushes.first().at(2).toMap();
    QCOMPARE(properties.keys(), QStringList{"lesson"});
    const Lesson lesson = properties.value("lesson").value<Lesson>();
    // Index 1 is the second card, whose lesson id is 2.
    QCOMPARE(lesson.lessonId, 2);
    QCOMPARE(lesson.title, "Energy and work");
    QCOMPARE(lesson.videoUrl, "https://127.0.0.1:9/videos/2.mp4");
    QCOMPARE(lesson.lessonDate, "2026-09-02");
    // This lesson has no thumbnail, matching the logo on card 1 below.
    QVERIFY(!lesson.thumbnail);
  }

  void noWatchWhileANewRequestRuns() {
    auto state = shown();
    QTRY_VERIFY(state->body()->finished());
    state->build();
    QSignalSpy pushes(&kit::Navigator::instance(), &kit::Navigator::pushRequested);
    // Ignored because the new build is still running; the same call succeeds once it finishes.
    state->watch(0);
    QCOMPARE(pushes.size(), 0);
    QTRY_VERIFY(state->body()->finished());
    state->watch(0);
    QCOMPARE(pushes.size(), 1);
  }

  void cardsGetTheirPictureOrTheLogo() {
    auto state = shown();
    QTRY_VERIFY(state->body()->finished());
    const QVariantList cards = state->body()->data().toList();
    QCOMPARE(cards.size(), 3);
    QCOMPARE(cards.at(0).toMap().value("title").toString(), "Forces and motion");
    // Card 0's picture is the base given in init joined with its thumbnail path.
    QCOMPARE(cards.at(0).toMap().value("picture").toUrl(), QUrl("https://pictures.example/thumbs/1.png"));
    // A lesson without a thumbnail falls back to the app logo asset.
    QCOMPARE(cards.at(1).toMap().value("picture").toUrl(), kit::assets::url("assets/images/logo.png"));
    QVERIFY(!cards.at(1).toMap().value("hasThumbnail").toBool());
    QVERIFY(!cards.at(2).toMap().value("videoDuration").isValid());
  }

  void subtitle_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QVariant>("duration");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("with a length") << "Teacher" << QVariant("00:04") << "Teacher Mr. Okafor\n00:04";
    QTest::newRow("no length") << "Teacher" << QVariant() << "Teacher Mr. Okafor";
    // A missing value, a null and an empty string all drop the second line: only a non-empty
    // duration adds "\n" and the duration.
    QTest::newRow("null length") << "Teacher" << QVariant::fromValue(nullptr) << "Teacher Mr. Okafor";
    QTest::newRow("empty length") << "Teacher" << QVariant("") << "Teacher Mr. Okafor";
    QTest::newRow("arabic") << QString::fromUtf8("المعلم") << QVariant("12:30")
                            << QString::fromUtf8("المعلم Mr. Okafor\n12:30");
  }
  void subtitle() {
    QFETCH(QString, label);
    QFETCH(QVariant, duration);
    QFETCH(QString, subtitle);
    // The result is the label, a space and the teacher, e.g. "Teacher" and "Mr. Okafor" with
    // "00:04" give "Teacher Mr. Okafor\n00:04".
    QCOMPARE(SubjectContentPageState::subtitle(label, "Mr. Okafor", duration), subtitle);
  }
};

// Creates the application object and runs each private slot in order, wrapped by initTestCase,
// init and cleanup; the moc include is needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(LessonsStateTest)
#include "tst_state.moc"
