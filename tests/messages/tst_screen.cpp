// The messages screen, its cards and the details screen as a user sees them: the real
// application and QML offscreen against a scripted back-end. Card looks before and after a
// confirmed mark, taps and keys, the pull-down refresh, the details' gaps, links and picture.
// With MESSAGES_SHOTS set to a folder, the screens are saved there as PNG files.
#include <QPointingDevice>
#include <QtTest>

#include "core/Routes/app_routes.h"
#include "core/theme/dark_theme.h"
#include "core/utils/theme_service.h"
#include "features/home/view/messages_page.h"
#include "features/home/view/school_drawer.h"
#include "kit/translations.h"
#include "messages_fixture.h"
#include "screen_fixture.h"

using namespace home_test;
using namespace messages_test;

// Registers ScriptedAnswer so that bodyLooks_data can put server answers in its table.
Q_DECLARE_METATYPE(test_support::ScriptedAnswer)

namespace {

// Holds a web address in mid-sentence and an e-mail address followed by a full stop. The card cuts
// it to two lines, and it gives the details body two links: 0 for the web address and 1 for the
// e-mail address.
const QString kLongBody =
    "The new term timetable is now final. Classes start at 08:00 every day except Friday, when the first "
    "lesson begins at 09:00 after the morning assembly. Please check the full timetable at "
    "https://www.brenvale.example/timetable and print a copy for home. Lockers will be assigned in the "
    "first week; bring a padlock labelled with your name. Questions: office@brenvale.example.";

}  // namespace

// One FakeServer is started for the whole run and rescripted in init. Each test builds its own
// Screen in show() or directly, and uses a HoldingProxy only when it must hold requests back. The
// opener channel on the screen's host answers with m_launchResult.
class MessagesScreenTest : public QObject {
  Q_OBJECT
  FakeServer m_server;
  // Created only by tests that hold requests back; BRENVALE_BASE_URL is pointed at it before
  // show(), so the application's requests pass through it.
  std::unique_ptr<HoldingProxy> m_proxy;
  // A new temporary directory for each test serves as the application's home, so nothing the
  // application stores there carries over to the next test.
  std::unique_ptr<QTemporaryDir> m_home;
  std::unique_ptr<Screen> m_screen;
  bool m_launchResult = true;

  Screen& screen() { return *m_screen; }
  int requestCount(const char* path) const { return int(requestsTo(m_server, path).size()); }
  QString picture(const QString& name) const { return m_server.baseUrl() + "/pictures/" + name; }
  // Three messages, in the order of the cards: message 1 is unread, with a picture and a www link.
  // Message 2 is the only one with true as the second argument; it has an e-mail address and no
  // picture, and is shown as read. Message 3 is unread, with the long body.
  QByteArray someMessages() const {
    return messagesJson({message(1, false, "Sports day", "Sports day is on Friday. Programme: www.brenvale.example/sports-day.",
                                 picture("sports.png")),
                         message(2, true, "Library books due", "Questions: library@brenvale.example"),
                         message(3, false, "Term timetable", kLongBody)});
  }
  // The page's state object, read through its "state" property; null while no messages page is
  // visible.
  MessagesPageState* state() const {
    QQuickItem* page = m_screen->findVisible("MessagesPage");
    return page ? qobject_cast<MessagesPageState*>(page->property("state").value<QObject*>()) : nullptr;
  }
  // The application on the home screen, then the messages of student 7 as the bell opens them.
  void show(QSize size = QSize(1000, 700), const QString& language = "en") {
    m_screen = std::make_unique<Screen>(m_home->path());
    QVERIFY(m_screen->start(size));
    // Keys go to the active window only.
    screen().window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(screen().window()));
    // The handler reads m_launchResult on each call, so a test sets it before show() or before
    // tapping a link.
    screen().run.host.handle("LinkOpenerChannel", [this](const QString&, const nlohmann::json&) {
      return std::optional(fake::Host::result(m_launchResult));
    });
    // Only a language other than English is set. cleanup switches back to "en", because the
    // translations singleton outlives the screen.
    if (language != "en") kit::Translations::instance().setLanguage(language);
    screen().openHome(Student(7, "Lina Haddad", "lina@example.org", "", "20240001", 3, ""));
    QTRY_VERIFY(screen().findVisible("homeFrame"));
    QTRY_VERIFY(!screen().find("navigatorView")->property("busy").toBool());
    // Opens the messages for the same student id, 7, that the home screen was opened with; the
    // request's query carries it.
    SchoolDrawerActions::openMessages(7);
    QTRY_VERIFY(screen().findVisible("MessagesPage"));
    settle();
  }
  // The navigator's transition has ended (it holds input back until then).
  // Unhandled failures but those of start-up's push messaging, which has no host here.
  QStringList unhandled() const {
    // Keeps the console lines that begin with "Unhandled" and skips those naming
    // "PushMessagingChannel".
    QStringList found;
    for (const QString& line : m_screen->run.lines)
      if (line.startsWith("Unhandled") && !line.contains("PushMessagingChannel")) found << line;
    return found;
  }
  // Polls the navigator's busy property until it is false, so the following clicks and keys are
  // not held back.
  void settle() { QTRY_VERIFY(!screen().find("navigatorView")->property("busy").toBool()); }
  // The first card being visible marks that the list has loaded.
  void waitForList() { QTRY_VERIFY(screen().findVisible("messageCard_0")); }
  // The card's items also while a screen on top hides the list.
  QQuickItem* card(int index) const { return m_screen->find(QStringLiteral("messageCard_%1").arg(index)); }
  // Searches only inside the given card. A miss is logged with the item's name and the card index,
  // and null is returned.
  QQuickItem* inCard(int index, const QString& name) const {
    QQuickItem* found = card(index) ? fake::findItem(card(index), name) : nullptr;
    if (!found) qWarning("no %s in card %d", qPrintable(name), index);
    return found;
  }
  // The tap item's name comes from the message id, not from the card index. Card 0 of someMessages
  // holds id 1, so its name is "messageCardTap_1". An empty name is returned when there is no
  // card.
  QString cardTapName(int index) const {
    QQuickItem* card = this->card(index);
    return card ? card->property("message").value<QObject*>()->property("id").toString().prepend("messageCardTap_")
                : QString();
  }
  // Clicks the card, waits for the details page, then for the navigator to finish its transition.
  void openCard(int index) {
    QVERIFY(screen().click(cardTapName(index)));
    QTRY_VERIFY(screen().findVisible("NotificationDetailsPage"));
    settle();
  }
  void back() {
    QVERIFY(screen().click("backButton"));
    QTRY_VERIFY(!screen().find("NotificationDetailsPage"));
    settle();
  }
  // Where link `index` of a LinkifiedText is drawn, in scene coordinates.
  static std::optional<QPoint> linkPoint(QQuickItem* text, int index) {
    // Asks the text's "<objectName>_label" child for the link at each point of a 3-pixel grid
    // starting at (1,1). Hrefs are link indexes written as strings. The first hit is returned one
    // pixel to its right, in scene coordinates; std::nullopt means no grid point lies on that
    // link.
    QQuickItem* label = text->findChild<QQuickItem*>(text->objectName() + "_label");
    for (qreal y = 1; y < label->height(); y += 3) {
      for (qreal x = 1; x < label->width(); x += 3) {
        QString href;
        QMetaObject::invokeMethod(label, "linkAt", Q_RETURN_ARG(QString, href), Q_ARG(qreal, x), Q_ARG(qreal, y));
        if (href == QString::number(index)) return label->mapToScene({x + 1, y}).toPoint();
      }
    }
    return std::nullopt;
  }
  // Saves nothing unless MESSAGES_SHOTS is set; the folder is created when it is missing.
  void shot(const QString& name) {
    const QString dir = qEnvironmentVariable("MESSAGES_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QTest::qWait(300);  // pictures and animations have settled
    QVERIFY(screen().window()->grabWindow().save(dir + "/" + name));
  }
  // Key clicks go to the window, which passes them to the item with active focus.
  void key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(screen().window(), Qt::Key(key), modifiers); }

private Q_SLOTS:
  void initTestCase() { QVERIFY(m_server.start()); }
  // The base URL is set before any Screen is constructed, so the application reads the server's
  // address. The scripts are cleared and reinstalled: school data, three messages, a successful
  // mark and a PNG for the picture URL.
  void init() {
    qputenv("BRENVALE_BASE_URL", m_server.baseUrl().toUtf8());
    m_server.clear();
    scriptSchool(m_server);
    m_server.script(kMessagesPath, ScriptedAnswer::json(someMessages()));
    m_server.script(kMarkPath, ScriptedAnswer::json(R"({"status":"success"})"));
    m_server.script("/pictures/sports.png", ScriptedAnswer::with(200, "image/png", patternPng()));
    m_home = std::make_unique<QTemporaryDir>();
    m_launchResult = true;
  }
  // The screen is destroyed before the proxy it may still be talking to.
  void cleanup() {
    m_screen.reset();
    m_proxy.reset();
    m_home.reset();
    kit::Translations::instance().setLanguage("en");
  }

  // Opens the messages from the bell rather than the drawer, so show() is not used here.
  void theBellOpensTheMessagesOfTheStudent() {
    m_screen = std::make_unique<Screen>(m_home->path());
    QVERIFY(m_screen->start(QSize(1000, 700)));
    screen().openHome(Student(7, "Lina Haddad", "lina@example.org", "", "20240001", 3, ""));
    QTRY_VERIFY(screen().findVisible("notificationBell"));
    settle();
    QVERIFY(screen().click("notificationBell"));
    QTRY_VERIFY(screen().findVisible("MessagesPage"));
    // The first look is the loading animation, 40 % of the shorter side by 40 % of the longer.
    QQuickItem* loading = screen().find("messagesLoading");
    // The load can end before this check, so either the loading item or the list look is accepted.
    // The sizes are compared only when the loading item was still there: 0.4 × 700 wide and 0.4 ×
    // 1000 high in this 1000 by 700 window.
    QVERIFY(loading || state()->look() == MessagesPageState::List);
    if (loading) {
      QCOMPARE(loading->width(), 0.4 * 700);
      QCOMPARE(loading->height(), 0.4 * 1000);
    }
    waitForList();
    QCOMPARE(screen().text("messagesTitle"), "Notifications");
    // The messages request carries the student id as its only query.
    QCOMPARE(requestsTo(m_server, kMessagesPath).first().query, "student_id=7");
  }

  // Card 0 must show the unread look and card 1 the read look, each checked through background,
  // title colour, boldness, the visible status icon's colour and the accessible name.
  void cardsShowTheReadStateAndFollowAConfirmedMark() {
    show();
    waitForList();
    shot("messages-list-en.png");
    QCOMPARE(lookOf(0), Look(QColor(0xEE, 0xEE, 0xEE), QColor(0x21, 0x96, 0xF3), true, QColor(0xFF, 0xAB, 0x40),
                             "Sports day, unread message"));
    QCOMPARE(lookOf(1), Look(Qt::white, Qt::black, false, QColor(0x4C, 0xAF, 0x50), "Library books due, read message"));
    // The picture of the message, or the school's logo when it has none.
    QCOMPARE(inCard(0, "messageCardPicture")->property("source").toUrl(), QUrl(picture("sports.png")));
    QVERIFY(inCard(1, "messageCardPicture")->property("source").toUrl().toString().endsWith("assets/images/logo.png"));
    QCOMPARE(inCard(0, "messageCardCreatedAt")->property("text").toString(), "2026-09-11 08:00:00");
    // A tap opens the details at once; back on the list, the confirmed mark shows without a load.
    openCard(0);
    // Opening card 0 sends one mark request, carrying message_id 1, the id behind card 0.
    QTRY_COMPARE(requestCount(kMarkPath), 1);
    QCOMPARE(field(requestsTo(m_server, kMarkPath).first(), "message_id"), "1");
    back();
    QTRY_COMPARE(lookOf(0), Look(Qt::white, Qt::black, false, QColor(0x4C, 0xAF, 0x50), "Sports day, read message"));
    // The list was loaded only once, so the read look came from the confirmed mark and not from a
    // reload.
    QCOMPARE(requestCount(kMessagesPath), 1);
    // Card 2 was never opened and keeps its unread background.
    QCOMPARE(lookOf(2).background, QColor(0xEE, 0xEE, 0xEE));
  }

  void theReadLookFollowsTheMarkWhileTheDetailsAreOpen() {
    // The proxy holds every mark request until release(), which keeps the mark unconfirmed while
    // the details page is open.
    m_proxy = std::make_unique<HoldingProxy>(m_server.serverPort(), QByteArray(kMarkPath));
    QVERIFY(m_proxy->listen(QHostAddress::LocalHost));
    qputenv("BRENVALE_BASE_URL", m_proxy->baseUrl().toUtf8());
    show();
    waitForList();
    openCard(0);
    QTRY_COMPARE(m_proxy->held(), 1);
    // Not confirmed yet: the card underneath is still unread.
    QQuickItem* background = inCard(0, "messageCardBackground");
    // The card under the details page still has the unread background while the mark request is
    // held.
    QCOMPARE(background->property("color").value<QColor>(), QColor(0xEE, 0xEE, 0xEE));
    m_proxy->release();
    // Once the mark is confirmed, the hidden card turns white without going back to the list.
    QTRY_COMPARE(background->property("color").value<QColor>(), QColor(Qt::white));
    back();
    QCOMPARE(lookOf(0).title, QColor(Qt::black));
  }

  void aTapOnAReadMessageStillMarksIt() {
    show();
    waitForList();
    openCard(1);
    QCOMPARE(screen().text("detailsMessageTitle"), "Library books due");
    QTRY_COMPARE(requestCount(kMarkPath), 1);
    // A card already shown as read still sends its mark, here with message_id 2.
    QCOMPARE(field(requestsTo(m_server, kMarkPath).first(), "message_id"), "2");
  }

  void aFailedMarkKeepsTheUnreadLookAndOpensTheDetails() {
    // The mark is answered with status 500, yet the details page must still open.
    m_server.script(kMarkPath, ScriptedAnswer::json("{}", 500));
    show();
    waitForList();
    openCard(0);
    QCOMPARE(screen().text("detailsMessageTitle"), "Sports day");
    // Exactly one log line carries the failure, in the form "Failed to mark message as read:
    // Exception: ...".
    QTRY_COMPARE(screen().run.lines.filter("Failed to mark message as read").size(), 1);
    QCOMPARE(screen().run.lines.filter("Failed to mark message as read").first(),
             "Failed to mark message as read: Exception: Failed to mark message as read");
    back();
    QCOMPARE(lookOf(0).background, QColor(0xEE, 0xEE, 0xEE));
    // Still one line after going back, so leaving the details page does not try the mark again.
    QCOMPARE(screen().run.lines.filter("Failed to mark message as read").size(), 1);
  }

  void theKeyboardReachesEveryCard() {
    show();
    waitForList();
    // Tab from the back arrow to the cards, in order; Enter opens the one it is on.
    QQuickItem* first = screen().findVisible(cardTapName(0));
    QQuickItem* second = screen().findVisible(cardTapName(1));
    // Up to twelve Tabs from wherever focus starts, until the first card's tap item has it. The
    // focus ring is the item named "<tap name>_focusRing" inside the card.
    for (int i = 0; i < 12 && !first->hasActiveFocus(); ++i) key(Qt::Key_Tab);
    QVERIFY(first->hasActiveFocus());
    QTRY_VERIFY(inCard(0, first->objectName() + "_focusRing")->isVisible());
    shot("messages-card-focused.png");
    key(Qt::Key_Tab);
    QVERIFY(second->hasActiveFocus());
    key(Qt::Key_Return);
    QTRY_VERIFY(screen().findVisible("NotificationDetailsPage"));
    QCOMPARE(screen().text("detailsMessageTitle"), "Library books due");
    settle();
    back();
    // Space works as well.
    for (int i = 0; i < 12 && !screen().findVisible(cardTapName(2))->hasActiveFocus(); ++i) key(Qt::Key_Tab);
    key(Qt::Key_Space);
    QTRY_VERIFY(screen().findVisible("NotificationDetailsPage"));
    QCOMPARE(screen().text("detailsMessageTitle"), "Term timetable");
  }

  // Each row gives the server's answer, the object name expected on screen and its exact text. A
  // reply without "messages" ends in a type error, and status 500 ends in the load failure.
  void bodyLooks_data() {
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("no messages") << ScriptedAnswer::json(R"({"messages":[]})") << "noMessages" << "No messages";
    QTest::newRow("no messages member") << ScriptedAnswer::json(R"({"count":0})") << "messagesError"
                                        << "Error: TypeError: fetchMessages answer.messages: expected a list, found nothing";
    QTest::newRow("status 500") << ScriptedAnswer::json("{}", 500) << "messagesError"
                                << "Error: Exception: Failed to load messages";
  }
  // In every row the final look replaces both the list and the loading animation.
  void bodyLooks() {
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    m_server.script(kMessagesPath, answer);
    show();
    QTRY_VERIFY(screen().findVisible(shown));
    QCOMPARE(screen().text(shown), text);
    QVERIFY(!screen().find("messagesRefreshList"));
    QVERIFY(!screen().find("messagesLoading"));
  }

  void pullingDownShowsLoadingAndAsksAgain() {
    // The message loads wait until the test lets them through.
    m_proxy = std::make_unique<HoldingProxy>(m_server.serverPort(), QByteArray(kMessagesPath));
    QVERIFY(m_proxy->listen(QHostAddress::LocalHost));
    qputenv("BRENVALE_BASE_URL", m_proxy->baseUrl().toUtf8());
    show();
    QTRY_COMPARE(m_proxy->held(), 1);
    m_proxy->release();
    waitForList();
    // Rescripted before the pull, so the reload returns a single new message, which lands in card
    // 0.
    m_server.script(kMessagesPath, ScriptedAnswer::json(messagesJson({message(9, false, "New message")})));
    // A 160-pixel downward drag on the list starts the refresh.
    QVERIFY(screen().drag("messagesList", 160));
    QTRY_COMPARE(m_proxy->held(), 1);
    // The list is replaced by the loading animation until the reload has ended.
    QQuickItem* loading = screen().findVisible("messagesLoading");
    QVERIFY(loading);
    // During the held reload, the loading animation takes the list's place at the same size as on
    // the first load.
    QCOMPARE(loading->width(), 0.4 * 700);
    QCOMPARE(loading->height(), 0.4 * 1000);
    QVERIFY(!screen().find("messagesRefreshList"));
    QVERIFY(state()->listRefreshControl()->refreshing());
    m_proxy->release();
    QTRY_VERIFY(screen().findVisible("messageCard_0"));
    // Two loads in all: the first and the pulled one.
    QCOMPARE(requestCount(kMessagesPath), 2);
    QCOMPARE(inCard(0, "messageCardTitle")->property("text").toString(), "New message");
    QTRY_VERIFY(!state()->listRefreshControl()->refreshing());
    // A successful refresh must print no unhandled failure.
    QVERIFY2(unhandled().isEmpty(), qPrintable(unhandled().join('\n')));
    // F5 is the keyboard's pull.
    key(Qt::Key_F5);
    QTRY_COMPARE(m_proxy->held(), 1);
    QVERIFY(screen().findVisible("messagesLoading"));
    m_proxy->release();
    QTRY_VERIFY(screen().findVisible("messageCard_0"));
    QCOMPARE(requestCount(kMessagesPath), 3);
  }

  // A failing refresh shows the error text in place of the list and also prints an unhandled
  // failure. Two requests in all: the first load and the refresh.
  void aFailingRefreshLeavesTheErrorTextAndFailsUnhandled() {
    show();
    waitForList();
    m_server.script(kMessagesPath, ScriptedAnswer::json("{}", 500));
    QVERIFY(screen().drag("messagesList", 160));
    QTRY_VERIFY(screen().findVisible("messagesError"));
    QCOMPARE(screen().text("messagesError"), "Error: Exception: Failed to load messages");
    QTRY_VERIFY(screen().run.lines.contains("Unhandled Exception: Exception: Failed to load messages"));
    QVERIFY(!screen().find("messagesRefreshList"));
    QCOMPARE(requestCount(kMessagesPath), 2);
  }

  // In a 600 by 800 window, card 2's body stops at two lines and reports itself truncated. The
  // details show the whole body.
  void aLongBodyIsTwoLinesOnTheCardAndWholeOnTheDetails() {
    show(QSize(600, 800));
    waitForList();
    QQuickItem* body = inCard(2, "messageCardBody");
    QCOMPARE(body->property("lineCount").toInt(), 2);
    QVERIFY(body->property("truncated").toBool());
    openCard(2);
    QQuickItem* details = screen().findVisible("detailsBody");
    QCOMPARE(details->property("text").toString(), kLongBody);
    QQuickItem* label = details->findChild<QQuickItem*>("detailsBody_label");
    // Rich text has no line count: five lines of 16 pixels at the least, none cut.
    QVERIFY(label->height() > 5 * 16);
    // The label's height equals its implicit height, so no part of the rich text is clipped.
    QCOMPARE(label->height(), label->implicitHeight());
    QVERIFY(!label->property("truncated").toBool());
    // It scrolls with the rest of the screen.
    QQuickItem* scroller = screen().findVisible("detailsScroller");
    // The scroller's content reaches at least the label's bottom edge mapped into it.
    QVERIFY(scroller->property("contentHeight").toReal() >= label->mapToItem(scroller, {0, label->height()}).y());
  }

  // Message 2 has no picture: its body starts 40 px below the date, and the date sits 10 px below
  // the 24 px bold title. With message 1's picture, the picture and the body each sit 20 px below
  // what precedes them.
  void detailsGapsWithAndWithoutAPicture() {
    show(QSize(1000, 700));
    waitForList();
    openCard(1);  // no picture
    QQuickItem* created = screen().findVisible("detailsCreatedAt");
    QQuickItem* body = screen().findVisible("detailsBody");
    QQuickItem* title = screen().findVisible("detailsMessageTitle");
    QCOMPARE(title->property("font").value<QFont>().pixelSize(), 24);
    QVERIFY(title->property("font").value<QFont>().bold());
    QCOMPARE(created->property("font").value<QFont>().pixelSize(), 14);
    QCOMPARE(created->property("text").toString(), "2026-09-12 08:00:00");
    QVERIFY(!screen().findVisible("detailsPicture"));
    QCOMPARE(body->mapToScene({0, 0}).y() - created->mapToScene({0, created->height()}).y(), 40.0);
    QCOMPARE(created->mapToScene({0, 0}).y() - title->mapToScene({0, title->height()}).y(), 10.0);
    QCOMPARE(screen().text("detailsTitle"), "Notification Details");
    back();
    openCard(0);  // with a picture: 40 % of the shorter side by 30 % of the longer
    QQuickItem* picture = screen().findVisible("detailsPicture");
    QVERIFY(picture);
    QCOMPARE(picture->width(), 0.4 * 700);
    // 0.4 × 700 wide and 0.3 × 1000 high, from the shorter and the longer side of the window.
    QCOMPARE(picture->height(), 0.3 * 1000);
    created = screen().findVisible("detailsCreatedAt");
    body = screen().findVisible("detailsBody");
    QCOMPARE(picture->mapToScene({0, 0}).y() - created->mapToScene({0, created->height()}).y(), 20.0);
    QCOMPARE(body->mapToScene({0, 0}).y() - picture->mapToScene({0, picture->height()}).y(), 20.0);
    QTRY_COMPARE(picture->property("status").toInt(), 1 /* Image.Ready */);
    shot("details-picture-links-en.png");
  }

  void aLinkTheSystemDoesNotOpenIsReportedAndChangesNothing() {
    m_launchResult = false;
    show();
    waitForList();
    openCard(0);
    QQuickItem* body = screen().findVisible("detailsBody");
    const auto at = linkPoint(body, 0);
    QVERIFY(at);
    // The navigator depth is taken before the click, to show that the failed launch pushed or
    // popped no screen.
    const int depth = kit::Navigator::instance().depth();
    QTest::mouseClick(screen().window(), Qt::LeftButton, {}, *at);
    QTRY_VERIFY(screen().run.lines.contains(
        "Unhandled Exception: Exception: Could not launch http://www.brenvale.example/sports-day"));
    QCOMPARE(screen().run.host.callsOn("LinkOpenerChannel").size(), 1);
    QCOMPARE(screen().run.host.callsOn("LinkOpenerChannel").first().args,
             nlohmann::json({{"url", "http://www.brenvale.example/sports-day"}}));
    QCOMPARE(kit::Navigator::instance().depth(), depth);
    QVERIFY(screen().findVisible("NotificationDetailsPage"));
    // The sentence's full stop is no part of the link.
    QCOMPARE(body->property("linkifier").value<QObject*>()->property("linkCount").toInt(), 1);
  }

  // In message 3, Tab into the body focuses link 0 and the next Tab focuses link 1. Return opens
  // the e-mail link, Backtab returns to link 0 and Space opens the web address.
  void theKeyboardReachesTheLinks() {
    show();
    waitForList();
    openCard(2);  // a web address and an e-mail address
    QQuickItem* body = screen().findVisible("detailsBody");
    for (int i = 0; i < 12 && !body->hasActiveFocus(); ++i) key(Qt::Key_Tab);
    QVERIFY(body->hasActiveFocus());
    QObject* linkifier = body->property("linkifier").value<QObject*>();
    QCOMPARE(linkifier->property("focusedLink").toInt(), 0);
    key(Qt::Key_Tab);
    QCOMPARE(linkifier->property("focusedLink").toInt(), 1);
    shot("details-link-focused.png");
    key(Qt::Key_Return);
    QTRY_COMPARE(screen().run.host.callsOn("LinkOpenerChannel").size(), 1);
    QCOMPARE(screen().run.host.callsOn("LinkOpenerChannel").first().args,
             nlohmann::json({{"url", "mailto:office@brenvale.example"}}));
    key(Qt::Key_Backtab);
    QCOMPARE(linkifier->property("focusedLink").toInt(), 0);
    key(Qt::Key_Space);
    QTRY_COMPARE(screen().run.host.callsOn("LinkOpenerChannel").size(), 2);
    QCOMPARE(screen().run.host.callsOn("LinkOpenerChannel").last().args,
             nlohmann::json({{"url", "https://www.brenvale.example/timetable"}}));
    // Past the last link the focus leaves the text.
    key(Qt::Key_Tab);
    // After Backtab, focus is on link 0, so the first Tab moves to link 1 and only the second
    // leaves the text, resetting focusedLink to -1.
    key(Qt::Key_Tab);
    QVERIFY(!body->hasActiveFocus());
    QCOMPARE(linkifier->property("focusedLink").toInt(), -1);
    QVERIFY2(unhandled().isEmpty(), qPrintable(unhandled().join('\n')));
  }

  void thePictureZoomsInPlaceAndFullScreen() {
    show(QSize(1000, 700));
    waitForList();
    openCard(0);
    QQuickItem* picture = screen().findVisible("detailsPicture");
    QTRY_COMPARE(picture->property("status").toInt(), 1);
    // A pinch that spreads the fingers far zooms to 4x at most; one that closes them, to 1x.
    pinch(picture, 20, 260);
    QTRY_COMPARE(picture->property("zoom").toReal(), 4.0);
    shot("details-picture-zoomed-en.png");
    pinch(picture, 120, 10);
    QTRY_COMPARE(picture->property("zoom").toReal(), 1.0);
    // A tap opens the full-screen view, the picture growing from its place.
    QVERIFY(screen().click("detailsPicture"));
    QTRY_VERIFY(screen().findVisible("fullScreenPicture"));
    QQuickItem* full = screen().findVisible("fullScreenPicture");
    // The full-screen view carries the tag "tag", and "grown" reaching 1.0 marks the end of its
    // growing transition.
    QCOMPARE(full->property("tag").toString(), "tag");
    QTRY_COMPARE(full->property("grown").toReal(), 1.0);
    settle();
    QQuickItem* surface = screen().findVisible("fullScreenPicture_zoom");
    // The zoom surface fills the whole 1000 by 700 window.
    QCOMPARE(surface->width(), 1000.0);
    QCOMPARE(surface->height(), 700.0);
    shot("picture-full-screen-en.png");
    // Ten presses each way, and exact comparisons, show the zoom stops at 4 and at 1 rather than
    // passing them.
    for (int i = 0; i < 10; ++i) key(Qt::Key_Plus);
    QCOMPARE(full->property("zoom").toReal(), 4.0);
    shot("picture-full-screen-zoomed-en.png");
    for (int i = 0; i < 10; ++i) key(Qt::Key_Minus);
    QCOMPARE(full->property("zoom").toReal(), 1.0);
    key(Qt::Key_Escape);
    QTRY_VERIFY(!screen().find("fullScreenPicture"));
    QVERIFY(screen().findVisible("NotificationDetailsPage"));
    settle();
    // Again from the keyboard, closed with the back arrow.
    for (int i = 0; i < 12 && !picture->hasActiveFocus(); ++i) key(Qt::Key_Tab);
    QVERIFY(picture->hasActiveFocus());
    key(Qt::Key_Return);
    QTRY_VERIFY(screen().findVisible("fullScreenBackButton"));
    settle();
    QVERIFY(screen().click("fullScreenBackButton"));
    QTRY_VERIFY(!screen().find("fullScreenPicture"));
    QVERIFY(screen().findVisible("NotificationDetailsPage"));
  }

  // In Arabic, the title and the read state are translated while the message titles stay as sent.
  // The layout is mirrored, with the picture past the card's middle and the icon before it. The
  // details title is still compared with the English text.
  void arabicInterface() {
    show(QSize(1000, 700), "ar");
    waitForList();
    QCOMPARE(screen().text("messagesTitle"), QStringLiteral("الإشعارات"));
    QCOMPARE(accessibleName(screen().findVisible(cardTapName(0))), QStringLiteral("Sports day، رسالة غير مقروءة"));
    QCOMPARE(accessibleName(screen().findVisible(cardTapName(1))), QStringLiteral("Library books due، رسالة مقروءة"));
    // Right to left: the picture on the right, the status icon on the left.
    QQuickItem* shownCard = screen().findVisible("messageCard_0");
    const qreal pictureX = inCard(0, "messageCardPicture")->mapToScene({0, 0}).x();
    const qreal iconX = inCard(0, "icon_new_releases_outlined")->mapToScene({0, 0}).x();
    QVERIFY(pictureX > shownCard->width() / 2 && iconX < shownCard->width() / 2);
    shot("messages-list-ar.png");
    openCard(0);
    QCOMPARE(screen().text("detailsTitle"), "Notification Details");
    QTRY_COMPARE(screen().findVisible("detailsPicture")->property("status").toInt(), 1);
    shot("details-picture-links-ar.png");
  }

  void theCardsLookTheSameInTheDarkTheme() {
    show(QSize(480, 800));
    // Saving the dark choice switches the theme; the wait lasts until the scaffold background
    // matches the dark theme.
    kit::Registry::instance().find<ThemeController>()->saveThemeToPrefs(true);
    QTRY_COMPARE(kit::Theme::instance().scaffoldBackground(), darkTheme().scaffoldBackground);
    waitForList();
    // The cards keep the same unread and read looks as in the light theme, and card 1's body text
    // stays black.
    QCOMPARE(lookOf(0), Look(QColor(0xEE, 0xEE, 0xEE), QColor(0x21, 0x96, 0xF3), true, QColor(0xFF, 0xAB, 0x40),
                             "Sports day, unread message"));
    QCOMPARE(lookOf(1), Look(Qt::white, Qt::black, false, QColor(0x4C, 0xAF, 0x50), "Library books due, read message"));
    QCOMPARE(inCard(1, "messageCardBody")->property("color").value<QColor>(), QColor(Qt::black));
    shot("messages-list-dark-narrow.png");
    openCard(2);
    // The details follow the theme: its text stays readable on the dark page.
    QCOMPARE(screen().findVisible("detailsMessageTitle")->property("color").value<QColor>(), darkTheme().onBackground);
    shot("details-dark-narrow.png");
  }

  void recordsStayWithTheScreenWhateverQmlCollects() {
    show();
    waitForList();
    // QPointer turns null if its object is deleted, so it can watch the three records without
    // keeping them alive.
    QList<QPointer<QObject>> records;
    for (QObject* m : state()->messages()) records << m;
    QCOMPARE(records.size(), 3);
    openCard(0);
    back();
    // After the engine's garbage collection, deferred deletes are sent explicitly, because
    // processEvents alone does not run them. Every record must survive, and card 0 must still show
    // the same object.
    screen().run.binding->qmlEngine()->collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    for (const auto& record : records) QVERIFY(record);
    QCOMPARE(screen().findVisible("messageCard_0")->property("message").value<QObject*>(), records.first().data());
  }

private:
  // What one card shows, compared as a whole. A default Look, with an empty accessible name, is
  // what lookOf returns when the icons disagree.
  struct Look {
    QColor background, title;
    bool bold = false;
    QColor icon;
    QString accessible;
    Look() = default;
    Look(QColor b, QColor t, bool bo, QColor i, QString a)
        : background(b), title(t), bold(bo), icon(i), accessible(std::move(a)) {}
    bool operator==(const Look& o) const {
      return background == o.background && title == o.title && bold == o.bold && icon == o.icon &&
             accessible == o.accessible;
    }
  };
  // The name that assistive technology reads for the item; empty when there is no item or no
  // accessible interface.
  static QString accessibleName(QQuickItem* item) {
    QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
  }
  Look lookOf(int index) const {
    Look look;
    look.background = inCard(index, "messageCardBackground")->property("color").value<QColor>();
    QQuickItem* title = inCard(index, "messageCardTitle");
    look.title = title->property("color").value<QColor>();
    look.bold = title->property("font").value<QFont>().bold();
    QQuickItem* check = inCard(index, "icon_check_circle");
    QQuickItem* news = inCard(index, "icon_new_releases_outlined");
    // When both status icons or neither are visible, an empty Look is returned, and it never
    // equals an expected Look, all of which carry a name.
    if (check->isVisible() == news->isVisible()) return {};
    look.icon = (check->isVisible() ? check : news)->property("color").value<QColor>();
    look.accessible = accessibleName(m_screen->find(cardTapName(index)));
    return look;
  }
  // Two fingers on the item's centre, from `from` to `to` pixels apart, in small steps.
  void pinch(QQuickItem* item, int from, int to) {
    // Static, so one touch device is created and reused by every pinch in the run.
    static QPointingDevice* touch = QTest::createTouchDevice();
    const QPoint centre = item->mapToScene({item->width() / 2, item->height() / 2}).toPoint();
    // Both fingers are pressed on a horizontal line, symmetric about the item's centre.
    QTest::touchEvent(screen().window(), touch).press(0, centre - QPoint(from / 2, 0)).press(1, centre + QPoint(from / 2, 0));
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
      // Integer steps from `from` to `to`. For a pinch from 20 to 260, step 1 gives 20 + 240 × 1 /
      // 10 = 44 px apart and step 10 gives exactly 260. The 16 ms waits spread the moves out in
      // time.
      const int apart = from + (to - from) * i / steps;
      QTest::touchEvent(screen().window(), touch).move(0, centre - QPoint(apart / 2, 0)).move(1, centre + QPoint(apart / 2, 0));
      QTest::qWait(16);
    }
    // Both fingers lift at the final distance, so the last move is not undone by the release.
    QTest::touchEvent(screen().window(), touch).release(0, centre - QPoint(to / 2, 0)).release(1, centre + QPoint(to / 2, 0));
  }
};

// Creates the application and runs every private slot as a test, with init and cleanup around each
// one and initTestCase once before all of them.
QTEST_MAIN(MessagesScreenTest)
#include "tst_screen.moc"
