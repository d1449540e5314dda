// The messages screen's state without a window: the body's looks in order, the records it
// owns, a tap (a mark that is not waited for, the details at once), what a confirmed or failed
// mark changes, and the pull-down refresh with its failure.
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include "features/home/view/messages_page.h"
#include "home_fixture.h"
#include "messages_fixture.h"
#include "screen_fixture.h"

using namespace home_test;
using namespace messages_test;
using Look = MessagesPageState::Look;

class MessagesStateTest : public QObject {
  Q_OBJECT
  FakeServer m_server;
  std::unique_ptr<HoldingProxy> m_proxy;
  std::unique_ptr<AppEnvironment> m_env;
  std::unique_ptr<test_support::ConsoleCapture> m_console;

  // Builds a state for the given student and calls firstShow(), which starts the messages load.
  // Tests use the default of 7 unless they check the query, as theLoadStartsWhenFirstShown does
  // with 42.
  std::unique_ptr<MessagesPageState> shown(qint64 studentId = 7) {
    auto state = std::make_unique<MessagesPageState>();
    state->setStudentId(studentId);
    state->firstShow();
    return state;
  }
  // Counts the requests the fake server has recorded for the path since the last clear() in
  // init().
  int requestCount(const char* path) const { return int(requestsTo(m_server, path).size()); }
  // Collects the message_id field of every recorded mark request, in the order the server recorded
  // them.
  QStringList markedIds() const {
    QStringList ids;
    for (const RecordedRequest& r : requestsTo(m_server, kMarkPath)) ids << field(r, "message_id");
    return ids;
  }
  // The read flags of the shown records in display order, so {false, true, false} means only the
  // second record is read.
  static QList<bool> readFlags(const MessagesPageState& state) {
    QList<bool> flags;
    for (const MessagePtr& m : state.shownRecords()) flags << m->isRead();
    return flags;
  }
  // Answers to the mark request are held back until the test releases them.
  void holdMarks() {
    // The proxy forwards to the fake server's port and holds back answers for the mark path only.
    // Every test that uses it calls holdMarks() before shown(), so the base URL already points at
    // the proxy.
    m_proxy = std::make_unique<HoldingProxy>(m_server.serverPort(), QByteArray(kMarkPath));
    QVERIFY(m_proxy->listen(QHostAddress::LocalHost));
    qputenv("BRENVALE_BASE_URL", m_proxy->baseUrl().toUtf8());
  }

private Q_SLOTS:
  // The server is started once for the whole case; each test only clears and rescripts it in
  // init().
  void initTestCase() { QVERIFY(m_server.start()); }
  void init() {
    // Set again for every test because holdMarks() may have pointed the base URL at a proxy in the
    // previous test.
    qputenv("BRENVALE_BASE_URL", m_server.baseUrl().toUtf8());
    m_server.clear();
    // Default answers: three messages (the second already read) and a successful mark. Rows and
    // tests override them.
    m_server.script(kMessagesPath, ScriptedAnswer::json(threeMessages()));
    m_server.script(kMarkPath, ScriptedAnswer::json(R"({"status":"success"})"));
    // Environment and console capture are fresh per test, so console lines from one test never
    // reach another.
    m_env = std::make_unique<AppEnvironment>();
    m_console = std::make_unique<test_support::ConsoleCapture>();
  }
  void cleanup() {
    m_console.reset();
    m_env.reset();
    m_proxy.reset();
  }

  // The expected look is stored as an int and compared as one after the load settles. An empty
  // error text means the load succeeded.
  void theLoadStartsWhenFirstShown_data() {
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<int>("look");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<int>("count");
    QTest::newRow("messages") << ScriptedAnswer::json(threeMessages()) << int(MessagesPageState::List) << "" << 3;
    QTest::newRow("an empty list") << ScriptedAnswer::json(R"({"messages":[]})") << int(MessagesPageState::NoMessages)
                                   << "" << 0;
    // A body without a messages member is a type error rather than an empty list.
    QTest::newRow("no messages member")
        << ScriptedAnswer::json(R"({"error":"none"})") << int(MessagesPageState::Error)
        << "Error: TypeError: fetchMessages answer.messages: expected a list, found nothing" << 0;
    QTest::newRow("status 500") << ScriptedAnswer::json(threeMessages(), 500) << int(MessagesPageState::Error)
                                << "Error: Exception: Failed to load messages" << 0;
    // One bad record fails the whole load: the count is 0, not 1, so no partial list is kept.
    QTest::newRow("one record of a wrong type")
        << ScriptedAnswer::json(messagesJson({message(1, false, "ok"), R"({"id":"2"})"}))
        << int(MessagesPageState::Error) << "Error: TypeError: Message.id: expected an integer, found a text" << 0;
  }
  void theLoadStartsWhenFirstShown() {
    QFETCH(ScriptedAnswer, answer);
    QFETCH(int, look);
    QFETCH(QString, errorText);
    QFETCH(int, count);
    m_server.script(kMessagesPath, answer);
    auto state = shown(42);
    // The first look is the loading one, before anything has come back.
    QCOMPARE(state->look(), Look::Loading);
    // QTRY because the answer arrives on the event loop after firstShow() returns.
    QTRY_COMPARE(int(state->look()), look);
    QCOMPARE(state->errorText(), errorText);
    QCOMPARE(state->messages().size(), count);
    QCOMPARE(requestCount(kMessagesPath), 1);
    QCOMPARE(requestsTo(m_server, kMessagesPath).first().query, "student_id=42");
    // A second firstShow() sends no request; the count stays at one.
    state->firstShow();  // shown once
    QCOMPARE(requestCount(kMessagesPath), 1);
    // The first load is not a refresh, so the refresh control never shows as refreshing.
    QVERIFY(!state->listRefreshControl()->refreshing());
  }

  void recordsComeInOrderAndStayWithCpp() {
    auto state = shown();
    QTRY_COMPARE(state->look(), Look::List);
    const QList<QObject*> shownList = state->messages();
    QStringList titles;
    for (QObject* m : shownList) {
      titles << m->property("title").toString();
      // The records stay owned by C++, so the QML engine never collects them while the state still
      // holds them.
      QCOMPARE(QJSEngine::objectOwnership(m), QJSEngine::CppOwnership);
    }
    QCOMPARE(titles, (QStringList{"Sports day", "Library books due", "Museum trip"}));
    QCOMPARE(readFlags(*state), (QList<bool>{false, true, false}));
  }

  void aTapMarksWithoutWaitingAndOpensTheDetailsAtOnce() {
    holdMarks();
    auto state = shown();
    QTRY_COMPARE(state->look(), Look::List);
    // The spy's arguments are read by index below: at(1) is the page URL and at(2) the map of
    // properties handed to it.
    QSignalSpy pushes(&kit::Navigator::instance(), &kit::Navigator::pushRequested);
    Message* first = state->shownRecords().at(0).get();
    state->openMessage(first);
    // The details are on their way before the back-end has answered.
    QCOMPARE(pushes.size(), 1);
    QVERIFY(pushes.first().at(1).toUrl().toString().endsWith("features/home/view/NotificationDetailsPage.qml"));
    QCOMPARE(pushes.first().at(2).toMap().value("message").value<QObject*>(), first);
    QTRY_COMPARE(m_proxy->held(), 1);
    // The flag is not set ahead of the answer; it changes only once the mark is confirmed.
    QVERIFY(!first->isRead());
    m_proxy->release();
    // Confirmed: the same record is read, the list is the same, nothing was loaded again.
    QTRY_VERIFY(first->isRead());
    QCOMPARE(readFlags(*state), (QList<bool>{true, true, false}));
    QCOMPARE(state->shownRecords().at(0).get(), first);
    QCOMPARE(requestCount(kMessagesPath), 1);
    QCOMPARE(markedIds(), QStringList{"1"});
    // The mark's HTTP status is printed to the console once the answer arrives.
    QVERIFY(m_console->lines().contains("Response status: 200"));
  }

  void aReadMessageIsMarkedAgain() {
    auto state = shown();
    QTRY_COMPARE(state->look(), Look::List);
    // Index 1 is already read, yet a mark is still sent for it.
    state->openMessage(state->shownRecords().at(1).get());
    QTRY_COMPARE(markedIds(), QStringList{"2"});
    // The details page is the only route pushed in this test.
    QCOMPARE(kit::Navigator::instance().depth(), 1);
  }

  void severalMarksInFlightEachSetTheirOwn() {
    holdMarks();
    auto state = shown();
    QTRY_COMPARE(state->look(), Look::List);
    state->openMessage(state->shownRecords().at(0).get());
    state->openMessage(state->shownRecords().at(2).get());
    QTRY_COMPARE(m_proxy->held(), 2);
    // Both marks are held, so neither record has changed yet.
    QCOMPARE(readFlags(*state), (QList<bool>{false, true, false}));
    m_proxy->release();
    QTRY_COMPARE(readFlags(*state), (QList<bool>{true, true, true}));
    QCOMPARE(markedIds().size(), 2);
    // The order in which the two marks reach the server is not checked.
    QVERIFY(markedIds().contains("1") && markedIds().contains("3"));
  }

  // Any status other than success counts as a failed mark, including 204 with an empty body.
  void aFailedMarkKeepsTheMessageUnreadAndPrintsOneLine_data() {
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("line");
    QTest::newRow("status 500") << ScriptedAnswer::json("{}", 500)
                                << "Failed to mark message as read: Exception: Failed to mark message as read";
    QTest::newRow("status 204") << ScriptedAnswer::with(204, "", "")
                                << "Failed to mark message as read: Exception: Failed to mark message as read";
  }
  void aFailedMarkKeepsTheMessageUnreadAndPrintsOneLine() {
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, line);
    m_server.script(kMarkPath, answer);
    auto state = shown();
    QTRY_COMPARE(state->look(), Look::List);
    QSignalSpy pushes(&kit::Navigator::instance(), &kit::Navigator::pushRequested);
    state->openMessage(state->shownRecords().at(0).get());
    QCOMPARE(pushes.size(), 1);
    // Exactly one failure line, with the exception's printed form after the prefix.
    QTRY_COMPARE(m_console->lines().filter("Failed to mark message as read").size(), 1);
    QCOMPARE(m_console->lines().filter("Failed to mark message as read").first(), line);
    QCOMPARE(readFlags(*state), (QList<bool>{false, true, false}));
    // The failure is caught inside the state, so nothing is reported as unhandled.
    QVERIFY(m_console->lines().filter("Unhandled").isEmpty());
  }

  void refreshShowsLoadingAndAsksAgain() {
    auto state = shown();
    QTRY_COMPARE(state->look(), Look::List);
    // A QPointer, so the comparison below still works if the old record has already been deleted.
    const QPointer<Message> before = state->shownRecords().at(0).get();
    state->listRefreshControl()->requestRefresh();
    // The switch to Loading and the emptied list happen synchronously inside requestRefresh().
    QCOMPARE(state->look(), Look::Loading);
    QVERIFY(state->messages().isEmpty());
    QVERIFY(state->listRefreshControl()->refreshing());
    QTRY_COMPARE(state->look(), Look::List);
    QTRY_VERIFY(!state->listRefreshControl()->refreshing());
    // Asked again although nothing changed; every record is a new one.
    QCOMPARE(requestCount(kMessagesPath), 2);
    QVERIFY(state->shownRecords().at(0).get() != before.data());
    QVERIFY(m_console->lines().filter("Unhandled").isEmpty());
  }

  void aFailingRefreshLeavesTheErrorAndFailsUnhandled() {
    auto state = shown();
    QTRY_COMPARE(state->look(), Look::List);
    // Rescripted after the first load, so only the refresh sees the 503.
    m_server.script(kMessagesPath, ScriptedAnswer::json("{}", 503));
    state->listRefreshControl()->requestRefresh();
    QCOMPARE(state->look(), Look::Loading);
    QTRY_COMPARE(state->look(), Look::Error);
    QCOMPARE(state->errorText(), "Error: Exception: Failed to load messages");
    // Unlike a failed mark, a failed refresh reaches the console as unhandled.
    QTRY_VERIFY(m_console->lines().contains("Unhandled Exception: Exception: Failed to load messages"));
    // The refresh never completed, and there is no list left to pull.
    QVERIFY(state->listRefreshControl()->refreshing());
    QVERIFY(state->messages().isEmpty());
  }

  void aRefreshUnderAnOpenDetailsScreenKeepsItsRecord() {
    // The screen's own route under the details screen's.
    kit::Navigator::instance().to(QUrl("qrc:/messages-screen.qml"));
    auto state = shown();
    QTRY_COMPARE(state->look(), Look::List);
    const QPointer<Message> opened = state->shownRecords().at(0).get();
    state->openMessage(opened);
    QTRY_VERIFY(opened->isRead());  // its mark no longer holds it
    QCOMPARE(kit::Navigator::instance().depth(), 2);
    // The details screen is on top: the record it shows outlives any number of refreshes.
    for (int i = 0; i < 2; ++i) {
      state->listRefreshControl()->requestRefresh();
      QTRY_VERIFY(!state->listRefreshControl()->refreshing());
    }
    // Two refreshes later, the record shown by the details page is still alive and unchanged.
    QVERIFY(opened);
    QCOMPARE(opened->property("title").toString(), "Sports day");
    // Back on the list, the next refresh lets the records go that nothing shows any more.
    kit::Navigator::instance().back();
    const QPointer<Message> previous = state->shownRecords().at(0).get();
    state->listRefreshControl()->requestRefresh();
    QTRY_VERIFY(!state->listRefreshControl()->refreshing());
    // The first refresh after going back frees the opened record, two lists old, but not the
    // record from the list replaced just now.
    QVERIFY(!opened);
    QVERIFY(previous);  // the list it was in may still be going
    state->listRefreshControl()->requestRefresh();
    QTRY_VERIFY(!state->listRefreshControl()->refreshing());
    // The next refresh frees that record in turn, so a record outlives its list by one refresh.
    QVERIFY(!previous);
  }

  void aMarkThatEndsAfterTheScreenIsGoneIsHarmless() {
    holdMarks();
    auto state = shown();
    QTRY_COMPARE(state->look(), Look::List);
    const QPointer<Message> record = state->shownRecords().at(0).get();
    state->openMessage(record);
    QTRY_COMPARE(m_proxy->held(), 1);
    // The state is destroyed while the mark is still held by the proxy.
    state.reset();
    QVERIFY(record);  // its mark still holds it
    m_proxy->release();
    // Once the held answer is released, the last reference goes and the record is freed. No
    // failure line is printed, although the screen is gone.
    QTRY_VERIFY(!record);
    QVERIFY(m_console->lines().filter("Failed").isEmpty());
  }
};

QTEST_MAIN(MessagesStateTest)
#include "tst_state.moc"
