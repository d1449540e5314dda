// The home screen and its drawer as a user sees them: the real application and QML offscreen
// against a scripted back-end over HTTPS. Grid layout at 768 and 769 pixels and across a resize,
// badge, body and subjects looks, drawer texts and entries, menus, pull-down refresh.
#include <QtTest>

#include "kit/translations.h"
#include "screen_fixture.h"

using namespace home_test;

// Registers ScriptedAnswer with the meta-type system so badgeShowsTheCount_data can put it in a
// QTest column and QFETCH can read it back.
Q_DECLARE_METATYPE(test_support::ScriptedAnswer)

class HomeScreenTest : public QObject {
  Q_OBJECT
  std::unique_ptr<FakeServer> m_server;
  // A fresh folder per test, made in init; its path is handed to Screen as the application's home.
  std::unique_ptr<QTemporaryDir> m_home;
  // Built anew by every call to show(), so each test starts the application from nothing; cleanup
  // drops it before the folder.
  std::unique_ptr<Screen> m_screen;

  // The student handed to the home route, matching kStudent's id 7 and class 3; the messages tests
  // check that studentId 7 comes from here even when the back-end answers with another record.
  static Student routeStudent() { return Student(7, "Lina Haddad", "lina@example.org", "", "20240001", 3, ""); }
  // Counts the recorded requests whose path matches exactly, so the counts include every call to
  // that path since init scripted the server.
  int requestCount(const char* path) const { return int(requestsTo(*m_server, path).size()); }
  Screen& screen() { return *m_screen; }
  // Starts the application at size and opens the home screen; waits for the subjects.
  void show(QSize size, std::optional<Student> student = routeStudent(), bool waitForSubjects = true) {
    // Replacing the unique_ptr destroys any earlier application before the new one is built.
    m_screen = std::make_unique<Screen>(m_home->path());
    // QVERIFY and QTRY_VERIFY here return from show() only, with the failure recorded; the calling
    // test keeps running after that.
    QVERIFY(m_screen->start(size));
    m_screen->openHome(student);
    // Navigation is asynchronous, so the frame is awaited rather than looked up at once.
    QTRY_VERIFY(screen().findVisible("homeFrame"));
    // The route's transition holds input back until it has ended.
    QTRY_VERIFY(!screen().find("navigatorView")->property("busy").toBool());
    // Either result ends the wait: the grid when subjects load, or the failure view when they
    // don't; bodyLooks passes false and waits for its own error views instead.
    if (waitForSubjects) QTRY_VERIFY(screen().findVisible("subjectGrid") || screen().findVisible("subjectsFailed"));
  }
  // The icons point at this HTTPS server's own /icons/ paths, which init answers with PNG bytes;
  // subjectsJson's default base would point elsewhere.
  void scriptSubjects(int count) {
    m_server->script(kSubjectsPath, ScriptedAnswer::json(subjectsJson(count, m_server->baseUrl() + "/icons/")));
  }

private Q_SLOTS:
  void initTestCase() {
    // One HTTPS server serves the whole run, using the first test certificate; each test
    // re-scripts it in init.
    m_server = std::make_unique<FakeServer>(test_support::TestCertificate::first());
    QVERIFY(m_server->start());
    // Lets the application accept the test certificate. It is set once because neither the
    // certificate nor the server changes between tests.
    qputenv("BRENVALE_CA_FILE", test_support::TestCertificate::first().certFile.toUtf8());
  }
  void init() {
    // Set again per test because cardTitleFollowsACountThatArrivesWhileOpen points the application
    // at a proxy; this puts every later test back on the HTTPS server.
    qputenv("BRENVALE_BASE_URL", m_server->baseUrl().toUtf8());
    // Cleared and scripted afresh, so each test starts from the default back-end and may override
    // single answers before calling show().
    m_server->clear();
    scriptSchool(*m_server);
    // Replaces the three subjects of scriptSchool with six, so tiles 0 to 5 exist for the tab
    // order and both grid layouts have a second row.
    scriptSubjects(6);
    // One PNG answer per icon path, s1 to s6, matching the six subjects.
    for (int i = 1; i <= 6; ++i)
      m_server->script(QStringLiteral("/icons/s%1.png").arg(i), ScriptedAnswer::with(200, "image/png", pngBytes()));
    m_home = std::make_unique<QTemporaryDir>();
  }
  void cleanup() {
    // The application goes before its home folder is deleted.
    m_screen.reset();
    m_home.reset();
  }

  // Each row gives a window size and the expected grid: column count, tile width-to-height ratio,
  // and picture size as percentages of the shorter and longer sides.
  void gridFollowsTheDesktopRule_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<qreal>("pictureShort");  // percent of the shorter side
    QTest::addColumn<qreal>("pictureLong");   // percent of the longer side
    // At 768x600: gap 0.04*600 = 24, picture 0.20*600 = 120 wide and 0.15*768 = 115.2 high, two
    // square tiles per row.
    QTest::newRow("768: not a desktop") << 768 << 600 << 2 << 1.0 << 20.0 << 15.0;
    // At 769x600: gap still 24, picture 0.15*600 = 90 wide and 0.10*769 = 76.9 high, four tiles
    // per row at 1.5:1.
    QTest::newRow("769: desktop") << 769 << 600 << 4 << 1.5 << 15.0 << 10.0;
    // The width decides, not the longer side; the shorter side is now the width.
    QTest::newRow("portrait 500 x 900: not a desktop") << 500 << 900 << 2 << 1.0 << 20.0 << 15.0;
  }
  void gridFollowsTheDesktopRule() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, columns);
    QFETCH(qreal, ratio);
    QFETCH(qreal, pictureShort);
    QFETCH(qreal, pictureLong);
    show(QSize(width, height));
    QTRY_VERIFY(screen().findVisible("subjectGrid"));
    QQuickItem* grid = screen().findVisible("subjectGrid");
    QCOMPARE(grid->property("columns").toInt(), columns);
    QTRY_VERIFY(screen().findVisible("subjectTile_0") && screen().findVisible("subjectTile_1"));
    QQuickItem* first = screen().findVisible("subjectTile_0");
    QQuickItem* second = screen().findVisible("subjectTile_1");
    // QCOMPARE on qreal values compares them fuzzily, so the ratio only has to agree to
    // floating-point precision.
    QCOMPARE(first->width() / first->height(), ratio);
    // Tiles side by side, 4 % of the shorter side apart.
    const qreal gap = 0.04 * qMin(width, height);
    const QPointF a = first->mapToScene({0, 0}), b = second->mapToScene({0, 0});
    QCOMPARE(a.y(), b.y());
    // The space from the right edge of tile 0 to the left edge of tile 1 must equal the gap.
    QCOMPARE(b.x() - (a.x() + first->width()), gap);
    // The first tile of the second row starts one tile height and one gap lower.
    QTRY_VERIFY(screen().findVisible(QStringLiteral("subjectTile_%1").arg(columns)));
    const QPointF c = screen().findVisible(QStringLiteral("subjectTile_%1").arg(columns))->mapToScene({0, 0});
    QCOMPARE(c.x(), a.x());
    QCOMPARE(c.y() - (a.y() + first->height()), gap);
    QQuickItem* picture = screen().findVisible("subjectPicture_0");
    // The picture's width follows the shorter side and its height the longer side, as listed in
    // the row's percentages.
    QCOMPARE(picture->width(), pictureShort / 100 * qMin(width, height));
    QCOMPARE(picture->height(), pictureLong / 100 * qMax(width, height));
    // The picture came over HTTPS from the address in "icon", trusted through the CA file.
    QTRY_COMPARE(picture->property("status").toInt(), 1 /* Image.Ready */);
    QCOMPARE(screen().text("subjectName_0"), "Subject 1");
  }

  void resizingAcrossTheLimitSwitchesTheGridAtOnce() {
    show(QSize(768, 600));
    QTRY_VERIFY(screen().findVisible("subjectGrid"));
    QQuickItem* grid = screen().findVisible("subjectGrid");
    QCOMPARE(grid->property("columns").toInt(), 2);
    screen().resize(QSize(769, 600));
    // No wait is needed here because resize() has already waited for Sizing to report the new
    // width; only the tile geometry below may lag, so it uses QTRY.
    QCOMPARE(grid->property("columns").toInt(), 4);
    QQuickItem* tile = screen().findVisible("subjectTile_0");
    QTRY_COMPARE(tile->width() / tile->height(), 1.5);
    screen().resize(QSize(768, 600));
    QCOMPARE(grid->property("columns").toInt(), 2);
    QTRY_COMPARE(screen().findVisible("subjectTile_0")->width() / screen().findVisible("subjectTile_0")->height(), 1.0);
    // A resize is no build: nothing is asked again.
    QCOMPARE(requestCount(kSubjectsPath), 1);
    QCOMPARE(requestCount(kStudentPath), 1);
  }

  void badgeShowsTheCount_data() {
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("badge");  // empty: no badge
    // A zero count shows no badge at all, not a badge reading 0.
    QTest::newRow("0") << ScriptedAnswer::json(countJson(0)) << "";
    QTest::newRow("1") << ScriptedAnswer::json(countJson(1)) << "1";
    QTest::newRow("12") << ScriptedAnswer::json(countJson(12)) << "12";
    // A 500 status with a count of 3 in the body must still show no badge, so the body of a failed
    // answer is not used.
    QTest::newRow("failed load") << ScriptedAnswer::json(countJson(3), 500) << "";
  }
  void badgeShowsTheCount() {
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, badge);
    m_server->script(kCountPath, answer);
    show(QSize(1000, 700));
    // Leaving off the first letter matches the log line whether it starts in upper or lower case.
    // Waiting for exactly one such line lets the count's answer settle before the badge is
    // checked.
    QTRY_VERIFY(screen().run.lines.filter("otification count: ").size() == 1);
    QQuickItem* bell = screen().findVisible("notificationBell");
    QVERIFY(bell);
    // A fifth of 700, the shorter side of the 1000x700 window: 140.
    QCOMPARE(bell->width(), 0.20 * 700);
    if (badge.isEmpty()) {
      QVERIFY(!screen().findVisible("notificationBadge"));
    } else {
      QQuickItem* shown = screen().findVisible("notificationBadge");
      QVERIFY(shown);
      QCOMPARE(screen().text("notificationBadgeText"), badge);
      QCOMPARE(shown->property("color").value<QColor>(), QColor(Qt::red));
      // In the upper right quarter of the bell.
      const QRectF area(bell->mapToScene({0, 0}), bell->size());
      const QRectF box(shown->mapToScene({0, 0}), shown->size());
      // Upper right quarter: the badge's centre lies right of and above the bell's centre, and the
      // badge does not pass the bell's right or top edge.
      QVERIFY(box.center().x() > area.center().x() && box.right() <= area.right());
      QVERIFY(box.top() >= area.top() && box.center().y() < area.center().y());
    }
  }

  void bodyLooks_data() {
    QTest::addColumn<QString>("failing");  // path answered with status 500
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("data load failed") << kStudentPath << "bodyError" << "Error";
    // With a 500 on subjects the noData view shows, while the student failure gives the general
    // error view.
    QTest::newRow("subjects failed") << kSubjectsPath << "noData" << "No data available";
  }
  void bodyLooks() {
    QFETCH(QString, failing);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    m_server->script(failing, ScriptedAnswer::json("{}", 500));
    // No wait for subjects here, because neither failure case shows the grid or subjectsFailed.
    show(QSize(1000, 700), routeStudent(), false);
    QTRY_VERIFY(screen().findVisible(shown));
    QCOMPARE(screen().text(shown), text);
    if (shown == "noData") QVERIFY(screen().findVisible("subjectsEmptyAnimation"));
    // The error view replaces the content entirely, so no refreshList exists anywhere in the
    // window.
    if (shown == "bodyError") QVERIFY(!screen().find("refreshList"));
  }

  void emptySubjectListShowsAnEmptyGrid() {
    scriptSubjects(0);
    show(QSize(1000, 700));
    QTRY_VERIFY(screen().findVisible("subjectGrid"));
    // An empty answer still gives the grid, with a count of 0; noData belongs to a failed load,
    // not to an empty one.
    QCOMPARE(screen().findVisible("subjectGrid")->property("count").toInt(), 0);
    QVERIFY(!screen().findVisible("noData"));
    QVERIFY(screen().run.lines.contains("Subjects loaded: []"));
  }

  void greetingShowsTheLoadedStudent() {
    show(QSize(1000, 700));
    QCOMPARE(screen().text("schoolTitle"), "Brenvale School");
    QCOMPARE(screen().text("welcomeText"), "Welcome : Lina Haddad");
    QCOMPARE(screen().text("chooseSubject"), "Choose your subject");
  }

  void placeholderStudentInTheDrawerAndItsSignOut() {
    // With no student the route gets an empty QVariant, as the login shortcut sends it; subjects
    // are not awaited.
    show(QSize(1000, 700), std::nullopt, false);
    QTRY_VERIFY(screen().run.lines.filter("otification count").size() == 1);
    // Without a student the count is asked for with id 0.
    QCOMPARE(requestsTo(*m_server, kCountPath).first().query, "student_id=0&count=true");
    QVERIFY(screen().click("menuButton"));
    QTRY_VERIFY(screen().findVisible("drawerGreeting"));
    QCOMPARE(screen().text("drawerGreeting"), "Welcome, Unknown!");
    // The panel is 0.75 of 700, that is 525 pixels wide.
    QCOMPARE(screen().findVisible("drawerPanel")->width(), 0.75 * 700);
    // Clicks wait for the drawer to be fully open, position 1.0, so the entries are not still
    // moving under the pointer.
    QTRY_COMPARE(screen().drawerPosition(), 1.0);
    QCOMPARE(screen().text("drawerEntryTitle_person"), "Profile");
    QCOMPARE(screen().text("drawerEntryTitle_settings"), "Settings");
    QCOMPARE(screen().text("drawerEntryTitle_logout"), "Logout");
    QVERIFY(screen().click("drawerEntryRow_logout"));
    // Logout replaces the whole stack with the login page alone.
    QTRY_COMPARE(kit::Navigator::instance().stackNames(), QStringList{"/loginView"});
    // The placeholder name "Unknown" is also sent as the personal_id form field of the logout
    // request.
    QCOMPARE(field(requestsTo(*m_server, kLogoutPath).first(), "personal_id"), "Unknown");
    QVERIFY(screen().run.lines.contains("Logged out"));
  }

  void bellAndCardOpenTheMessagesOfTheRouteStudent() {
    // The back-end answers with another record than the route's student.
    m_server->script(kStudentPath, ScriptedAnswer::json(
                                       R"({"student_id":8,"name":"Other","email":"o@x","password":"","personal_id":"P8","class_id":3})"));
    // Here the back-end's record has id 8, while the route still carries the student with id 7.
    show(QSize(1000, 700));
    QVERIFY(screen().click("notificationBell"));
    QTRY_VERIFY(screen().findVisible("MessagesPage"));
    QCOMPARE(screen().findVisible("MessagesPage")->property("studentId").toLongLong(), 7);
    // The back button is clicked only after the push transition ends, since input is held back
    // until then.
    QTRY_VERIFY(!screen().find("navigatorView")->property("busy").toBool());
    QVERIFY(screen().click("backButton"));
    QTRY_VERIFY(!screen().find("MessagesPage"));
    QVERIFY(screen().click("menuButton"));
    QTRY_VERIFY(screen().findVisible("notificationCardTap"));
    QTRY_COMPARE(screen().drawerPosition(), 1.0);
    QVERIFY(screen().click("notificationCardTap"));
    QTRY_VERIFY(screen().findVisible("MessagesPage"));
    QCOMPARE(screen().findVisible("MessagesPage")->property("studentId").toLongLong(), 7);
    // Depth 2 means the card pushed the messages page directly over home.
    QCOMPARE(kit::Navigator::instance().depth(), 2);
  }

  void tileOpensTheLessonsOfItsSubject() {
    show(QSize(1000, 700));
    // Tap index 1 is the second tile, so its page must show "Subject 2" and the student's class 3.
    QTRY_VERIFY(screen().findVisible("subjectTap_1"));
    QVERIFY(screen().click("subjectTap_1"));
    QTRY_VERIFY(screen().findVisible("SubjectContentPage"));
    QQuickItem* page = screen().findVisible("SubjectContentPage");
    QCOMPARE(page->property("subjectName").toString(), "Subject 2");
    QCOMPARE(page->property("classId").toLongLong(), 3);
  }

  void drawerEntriesOpenTheirRoutes_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("route");
    QTest::newRow("profile") << "drawerEntryRow_person" << "/profileView";
    QTest::newRow("settings") << "drawerEntryRow_settings" << "/settingsView";
  }
  void drawerEntriesOpenTheirRoutes() {
    QFETCH(QString, entry);
    QFETCH(QString, route);
    show(QSize(1000, 700));
    QVERIFY(screen().click("menuButton"));
    QTRY_VERIFY(screen().findVisible(entry));
    QTRY_COMPARE(screen().drawerPosition(), 1.0);
    QVERIFY(screen().click(entry));
    // Drawer entries push their page on top of home rather than replacing it.
    QTRY_COMPARE(kit::Navigator::instance().stackNames(), (QStringList{"/homePageView", route}));
  }

  void languageMenuSwitchesToArabicAndRebuilds() {
    show(QSize(1000, 700));
    QVERIFY(screen().click("menuButton"));
    QTRY_COMPARE(screen().drawerPosition(), 1.0);
    // The drawer is closed by calling close() directly rather than by input; waiting for both
    // position 0 and shown false keeps the drawer from being left over the language button.
    QMetaObject::invokeMethod(screen().drawer(), "close");
    QTRY_COMPARE(screen().drawerPosition(), 0.0);
    QTRY_VERIFY(!screen().drawer()->property("shown").toBool());
    QVERIFY(screen().click("languageMenuButton"));
    // The language menu gets a ten-second limit, longer than the default QTRY timeout.
    QTRY_VERIFY_WITH_TIMEOUT(screen().findVisible("language_ar"), 10000);
    QCOMPARE(screen().text("language_en"), "english");
    QCOMPARE(screen().text("language_ar"), "arabic");
    QVERIFY(screen().click("language_ar"));
    QTRY_COMPARE(kit::Translations::instance().language(), "ar");
    QTRY_COMPARE(screen().text("schoolTitle"), QString::fromUtf8("مدرسة برينفال"));
    // After the switch to Arabic the root item is mirrored for right-to-left layout.
    QVERIFY(screen().run.binding->rootItem()->property("mirrored").toBool());
    // The switch rebuilds the home screen: subjects are asked for a second time, while the student
    // is still asked for only once.
    QTRY_COMPARE(requestCount(kSubjectsPath), 2);
    QCOMPARE(requestCount(kStudentPath), 1);
    // The menu's words stay.
    QVERIFY(screen().click("languageMenuButton"));
    QTRY_VERIFY(screen().findVisible("language_en"));
    QCOMPARE(screen().text("language_en"), "english");
    QCOMPARE(screen().text("language_ar"), "arabic");
    // The chosen language is stored under "lang" in the preferences store.
    QCOMPARE(prefs().getString("lang").value_or(""), "ar");
  }

  void aRebuildClosesAnOpenDrawer() {
    show(QSize(1000, 700));
    QVERIFY(screen().click("menuButton"));
    QTRY_COMPARE(screen().drawerPosition(), 1.0);
    // Saving the theme rebuilds the home frame, as the checks below show: a second subjects
    // request and a closed drawer in the new frame.
    kit::Registry::instance().find<ThemeController>()->saveThemeToPrefs(true);
    // A new frame: the old drawer goes with the old frame, the new one is closed.
    QTRY_VERIFY(!screen().findVisible("drawerGreeting"));
    QTRY_VERIFY(screen().findVisible("subjectGrid"));
    QCOMPARE(screen().drawerPosition(), 0.0);
    QCOMPARE(requestCount(kSubjectsPath), 2);
    QCOMPARE(requestCount(kStudentPath), 1);
  }

  void pullingDownRefreshesTheData() {
    show(QSize(1000, 700));
    // The count is awaited first, so the single count request is settled before the requests are
    // counted after the pull.
    QTRY_VERIFY(screen().run.lines.filter("otification count").size() == 1);
    QVERIFY(screen().drag("welcomeText", 160));
    // A 160-pixel pull asks for the student and classes again.
    QTRY_COMPARE(requestCount(kStudentPath), 2);
    QCOMPARE(requestCount(kClassesPath), 2);
    QTRY_VERIFY(screen().findVisible("refreshIndicator"));
    QTRY_VERIFY_WITH_TIMEOUT(!screen().findVisible("refreshIndicator"), 5000);
    // The refresh leaves the count alone: still one request, while subjects reach two.
    QCOMPARE(requestCount(kCountPath), 1);
    QTRY_COMPARE(requestCount(kSubjectsPath), 2);
  }

  void aShortPullRefreshesNothing() {
    show(QSize(1000, 700));
    QObject* list = screen().findVisible("homeContent");
    QVERIFY(list);
    // The spy connects by the signal's string name, since the list is a QML item with no C++
    // signal to point at.
    QSignalSpy dragEnded(list, SIGNAL(dragEnded()));
    QVERIFY(screen().drag("welcomeText", 30));
    // Exactly one dragEnded shows the 30-pixel pull reached the list and was released.
    QCOMPARE(dragEnded.count(), 1);  // the list was pulled, and let go
    QTRY_VERIFY(!list->property("moving").toBool());
    QVERIFY(!screen().findVisible("refreshIndicator"));
    // Passes only once the sentinel request reaches the server, so the student count read after it
    // covers any request the short pull might have sent.
    QVERIFY(sentinelRequestArrived(*m_server));
    QCOMPARE(requestCount(kStudentPath), 1);
  }

  void theDrawerBelongsToTheHomeFrame() {
    show(QSize(1000, 700));
    QVERIFY(screen().click("menuButton"));
    QTRY_COMPARE(screen().drawerPosition(), 1.0);
    QQuickItem* settings = screen().findVisible("drawerEntry_settings");
    QVERIFY(settings);
    // The settings entry's position is remembered, so it can be clicked later when the profile
    // page covers it.
    const QPoint settingsAt = settings->mapToScene({settings->width() / 2, settings->height() / 2}).toPoint();
    QVERIFY(screen().click("drawerEntry_person"));
    QTRY_COMPARE(kit::Navigator::instance().stackNames(), (QStringList{"/homePageView", "/profileView"}));
    QTRY_VERIFY(!screen().find("navigatorView")->property("busy").toBool());
    // Nothing of the drawer shows over the pushed page, and nothing of it takes input there.
    QTRY_VERIFY(!screen().findVisible("homeFrame"));
    for (const char* part : {"drawerPanel", "drawerScrim", "drawerGreeting", "drawerEntry_settings"})
      QVERIFY2(!screen().findVisible(part), part);
    // A click where the settings entry was, and an edge drag, must neither push a page nor open
    // the drawer over the profile page.
    QTest::mouseClick(screen().window(), Qt::LeftButton, {}, settingsAt);
    screen().edgeDrag(300);
    QCOMPARE(kit::Navigator::instance().stackNames(), (QStringList{"/homePageView", "/profileView"}));
    QVERIFY(!screen().findVisible("drawerPanel"));
    // Back on home, the drawer is still open.
    kit::Navigator::instance().back();
    QTRY_VERIFY(screen().findVisible("drawerGreeting"));
    QCOMPARE(screen().drawerPosition(), 1.0);
    QCOMPARE(kit::Navigator::instance().stackNames(), QStringList{"/homePageView"});
  }

  void onlyTheHomeFrameOnTopOpensItsDrawer_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("left to right") << "en";
    QTest::newRow("right to left") << "ar";
  }
  void onlyTheHomeFrameOnTopOpensItsDrawer() {
    QFETCH(QString, language);
    // The Arabic row runs the same checks right to left, with the drawer at the right-hand edge.
    const bool rightToLeft = language == "ar";
    show(QSize(1000, 700));
    if (rightToLeft) {
      // Changing the locale rebuilds home, so the test waits for the second subjects request and
      // the new grid before dragging.
      kit::Registry::instance().find<MyLocalController>()->changeLocale(language);
      QTRY_COMPARE(requestCount(kSubjectsPath), 2);
      QTRY_VERIFY(screen().findVisible("subjectGrid"));
    }
    // A drag from the start edge opens the drawer at that edge.
    screen().edgeDrag(400, rightToLeft);
    QTRY_COMPARE(screen().drawerPosition(), 1.0);
    QQuickItem* panel = screen().findVisible("drawerPanel");
    QVERIFY(panel);
    const QRectF box = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
    // The open panel sits flush with the start edge: its right side at 1000 right to left, its
    // left side at 0 left to right.
    QCOMPARE(rightToLeft ? box.right() : box.left(), rightToLeft ? 1000.0 : 0.0);
    // Escape closes the drawer.
    screen().key(Qt::Key_Escape);
    QTRY_COMPARE(screen().drawerPosition(), 0.0);
    // Over a page pushed above home the same drag opens nothing.
    QVERIFY(screen().click("notificationBell"));
    QTRY_VERIFY(screen().findVisible("MessagesPage"));
    QTRY_VERIFY(!screen().find("navigatorView")->property("busy").toBool());
    // With the messages page on top, the same edge drag opens no drawer and leaves the stack at
    // depth 2.
    screen().edgeDrag(400, rightToLeft);
    QVERIFY(!screen().findVisible("drawerPanel"));
    QCOMPARE(kit::Navigator::instance().depth(), 2);
    kit::Navigator::instance().back();
    QTRY_VERIFY(screen().findVisible("homeFrame"));
    QTRY_VERIFY(!screen().find("navigatorView")->property("busy").toBool());
    // After coming back the drawer is still closed, so the drag over the pushed page left nothing
    // pending.
    QCOMPARE(screen().drawerPosition(), 0.0);
    QVERIFY(!screen().findVisible("drawerPanel"));
  }

  void animationsAreAFifthOfTheShorterSideAndFollowAResize() {
    show(QSize(1000, 700));
    QVERIFY(screen().click("menuButton"));
    QTRY_COMPARE(screen().drawerPosition(), 1.0);
    // Both sizes are checked with the drawer open: at 1000x700 a fifth is 140, at 420x300 it is
    // 60.
    for (const QSize size : {QSize(1000, 700), QSize(420, 300)}) {
      screen().resize(size);
      const qreal fifth = 0.2 * qMin(size.width(), size.height());
      // The bell: its area a fifth wide and as high as the bar, the drawing scaled inside it.
      QQuickItem* bell = screen().findVisible("notificationBell");
      QQuickItem* card = screen().findVisible("drawerNotificationAnimation");
      QVERIFY(bell && card);
      QTRY_COMPARE(bell->width(), fifth);
      QCOMPARE(card->width(), fifth);
      QCOMPARE(card->height(), fifth);
      struct Case {
        const char* player;
        QQuickItem* area;
        // The bell's drawing is capped by the bar's height, so its side is the smaller of the
        // fifth and the bell's height; the card's drawing is a full fifth.
        qreal side;
      };
      for (const Case& c : {Case{"bellAnimation_player", bell, qMin(fifth, bell->height())},
                            Case{"drawerNotificationAnimation_player", card, fifth}}) {
        QQuickItem* player = screen().findVisible(c.player);
        QVERIFY2(player, c.player);
        // The natural size is read from the area when it carries one, otherwise from the player's
        // parent.
        const QSizeF natural = c.area->property("naturalSize").toSizeF().isValid()
                                   ? c.area->property("naturalSize").toSizeF()
                                   : screen().findVisible(c.player)->parentItem()->property("naturalSize").toSizeF();
        QVERIFY(!natural.isEmpty());
        const QRectF area = c.area->mapRectToScene(QRectF(0, 0, c.area->width(), c.area->height()));
        const QRectF drawn = player->mapRectToScene(QRectF(QPointF(0, 0), natural));
        // The drawing, scaled from its natural size, must be within half a pixel of the expected
        // side.
        QVERIFY2(qAbs(drawn.width() - c.side) < 0.5, qPrintable(QString("%1: %2 drawn, %3 asked").arg(c.player).arg(drawn.width()).arg(c.side)));
        // The drawing must lie within its area, with half a pixel of slack for rounding.
        QVERIFY2(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn), c.player);
        // What is painted lies within the drawing and fills a good part of it.
        // The area's corner shows what lies behind the drawing (the bar under the drawer's scrim).
        // The player renders its frames on a worker: on a loaded machine the first may come late.
        QRectF painted;
        // The pixel one step inside the area's top-left corner is taken as the background the
        // painted box is measured against.
        const auto paintedNow = [&] {
          const QImage shot = screen().window()->grabWindow();
          const QColor behind = shot.pixelColor(int(area.left() * shot.devicePixelRatio()) + 1,
                                                int(area.top() * shot.devicePixelRatio()) + 1);
          painted = screen().paintedBox(c.area, behind);
          return !painted.isEmpty();
        };
        // Retried for up to ten seconds until some pixel differs from the background.
        QTRY_VERIFY2_WITH_TIMEOUT(paintedNow(), c.player, 10000);
        QVERIFY2(drawn.adjusted(-1, -1, 1, 1).contains(painted), c.player);
        // The painted part must cover at least 40% of the side each way: 56 of 140 pixels, or 24
        // of 60.
        QVERIFY2(painted.width() >= 0.4 * c.side && painted.height() >= 0.4 * c.side, c.player);
      }
    }
  }

  void drawerCardsAreRaised() {
    show(QSize(1000, 700));
    QVERIFY(screen().click("menuButton"));
    QTRY_COMPARE(screen().drawerPosition(), 1.0);
    const QImage image = screen().window()->grabWindow();
    auto pixel = [&](QQuickItem* item, qreal x, qreal y) {
      const QPointF p = item->mapToScene({x, y});
      return image.pixelColor(int(p.x() * image.devicePixelRatio()), int(p.y() * image.devicePixelRatio()));
    };
    for (const char* name : {"notificationCard", "drawerEntry_person", "drawerEntry_settings", "drawerEntry_logout"}) {
      QQuickItem* card = screen().findVisible(name);
      QVERIFY2(card, name);
      // A white card with a soft shadow just below it, on the white drawer.
      QCOMPARE(pixel(card, card->width() / 2, 1), QColor(Qt::white));
      const QColor shadow = pixel(card, card->width() / 2, card->height() + 0.5);
      // Half a pixel below the card the shadow must be darker than white but not dark: a value
      // between 180 and 245.
      QVERIFY2(shadow.value() < 245 && shadow.value() > 180, qPrintable(QString("%1 %2").arg(name, shadow.name())));
    }
  }

  void tabWalksTheHomeScreenAndEnterOpensASubject() {
    show(QSize(1000, 700));
    QTRY_VERIFY(screen().findVisible("subjectTile_5"));
    QQuickItem* menu = screen().findVisible("menuButton");
    // Up to six Tab presses to reach the menu button, wherever the focus starts.
    for (int i = 0; i < 6 && screen().focused() != menu; ++i) screen().key(Qt::Key_Tab);
    QCOMPARE(screen().focused(), menu);
    // The expected order after the menu button: bell, language menu, then tiles 0 to 5.
    QStringList order{"notificationBell", "languageMenuButton"};
    for (int i = 0; i < 6; ++i) order << QStringLiteral("subjectTile_%1").arg(i);
    for (const QString& name : order) {
      screen().key(Qt::Key_Tab);
      QTRY_COMPARE(screen().focused() ? screen().focused()->objectName() : QString(), name);
      // Each focused control shows a focus ring, except the language menu, which is left out of
      // this check.
      if (name != "languageMenuButton") QVERIFY(screen().findVisible(name + "_focusRing"));
    }
    // Return on the last tile, index 5, opens "Subject 6".
    screen().key(Qt::Key_Return);
    QTRY_VERIFY(screen().findVisible("SubjectContentPage"));
    QCOMPARE(screen().findVisible("SubjectContentPage")->property("subjectName").toString(), "Subject 6");
  }

  void keyboardOpensTheDrawerAndItsCard() {
    show(QSize(1000, 700));
    QQuickItem* menu = screen().findVisible("menuButton");
    for (int i = 0; i < 6 && screen().focused() != menu; ++i) screen().key(Qt::Key_Tab);
    QCOMPARE(screen().focused(), menu);
    screen().key(Qt::Key_Space);
    QTRY_COMPARE(screen().drawerPosition(), 1.0);
    // The drawer holds the focus: its card first, then its entries; nothing behind it.
    QTRY_COMPARE(screen().focused()->objectName(), "notificationCard");
    // Tab visits the three entries and then wraps back to the card, never to the controls behind
    // the drawer.
    for (const char* name : {"drawerEntry_person", "drawerEntry_settings", "drawerEntry_logout", "notificationCard"}) {
      screen().key(Qt::Key_Tab);
      QTRY_COMPARE(screen().focused()->objectName(), name);
    }
    // Return on the focused card opens the messages of student 7.
    screen().key(Qt::Key_Return);
    QTRY_VERIFY(screen().findVisible("MessagesPage"));
    QCOMPARE(screen().findVisible("MessagesPage")->property("studentId").toLongLong(), 7);
  }

  void controlsAreNamedInTheInterfaceLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("names");  // menu button, bell, language menu
    QTest::newRow("en") << "en" << QStringList{"Open navigation menu", "Notifications", "Select Language"};
    QTest::newRow("ar") << "ar"
                        << QStringList{QString::fromUtf8("فتح قائمة التنقل"), QString::fromUtf8("الإشعارات"),
                                       QString::fromUtf8("اختر اللغة")};
  }
  void controlsAreNamedInTheInterfaceLanguage() {
    QFETCH(QString, language);
    QFETCH(QStringList, names);
    show(QSize(1000, 700));
    if (language != "en") {
      kit::Registry::instance().find<MyLocalController>()->changeLocale(language);
      QTRY_COMPARE(requestCount(kSubjectsPath), 2);
    }
    QTRY_VERIFY(screen().findVisible("subjectTile_5"));
    const QStringList objects{"menuButton", "notificationBell", "languageMenuButton"};
    for (int i = 0; i < objects.size(); ++i) {
      // Each accessible name must belong to exactly one visible item, and it must be the expected
      // control.
      const auto found = screen().withAccessibleName(names.at(i));
      QCOMPARE(found.size(), 1);
      QCOMPARE(found.first()->objectName(), objects.at(i));
    }
    for (int i = 0; i < 6; ++i) {
      // The tile, and inside it the label that shows the name.
      QQuickItem* tile = screen().findVisible(QStringLiteral("subjectTile_%1").arg(i));
      const auto found = screen().withAccessibleName(QStringLiteral("Subject %1").arg(i + 1));
      QVERIFY(found.contains(tile));
      // Every item carrying the subject's name is the tile itself or lies inside it, such as its
      // label.
      for (QQuickItem* item : found) QVERIFY(item == tile || tile->isAncestorOf(item));
    }
  }

  void cardTitleFollowsACountThatArrivesWhileOpen() {
    // The count's answer is held back until the drawer is open.
    FakeServer plain;
    // A plain-HTTP server is used because the proxy reads the request line as text.
    QVERIFY(plain.start());
    // The held count answer will be 5.
    scriptSchool(plain, 5);
    // Only connections whose request line names the count path are held; every other request
    // passes straight through.
    HoldingProxy proxy(plain.serverPort(), "/new_notifications_count.php");
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    // Points the application at the proxy; init puts the HTTPS address back for the next test.
    qputenv("BRENVALE_BASE_URL", proxy.baseUrl().toUtf8());
    show(QSize(1000, 700));
    // Opening the drawer while the count is held shows the card's default of 0.
    QTRY_COMPARE(proxy.held(), 1);
    QVERIFY(screen().click("menuButton"));
    QTRY_VERIFY(screen().findVisible("notificationCardTitle"));
    QCOMPARE(screen().text("notificationCardTitle"), "You have 0 new notifications");
    QCOMPARE(screen().text("notificationCardSubtitle"), "You have 0 new messages");
    proxy.release();
    // Releasing the count updates the open card's title and shows the badge, while the subtitle
    // keeps its old value.
    QTRY_COMPARE(screen().text("notificationCardTitle"), "You have 5 new notifications");
    QCOMPARE(screen().text("notificationCardSubtitle"), "You have 0 new messages");
    QVERIFY(screen().findVisible("notificationBadge"));
    // Built again on the next opening.
    QMetaObject::invokeMethod(screen().drawer(), "close");
    QTRY_COMPARE(screen().drawerPosition(), 0.0);
    QVERIFY(screen().click("menuButton"));
    // The subtitle takes the count only when the drawer is built again on its next opening.
    QTRY_COMPARE(screen().text("notificationCardSubtitle"), "You have 5 new messages");
  }
};

// QTEST_MAIN builds the application object, runs every private slot of HomeScreenTest in order and
// returns the result as the exit code.
QTEST_MAIN(HomeScreenTest)
#include "tst_home_screen.moc"
