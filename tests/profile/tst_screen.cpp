// The profile screen as a user sees it: the real application and QML offscreen against a
// scripted back-end. The loading animation, the four cards and the subject cards with the
// fetched values, placeholders, failures, two visits, a load that outlives its screen, the
// layout in both languages and themes, and the keyboard.
#include <QAccessible>
#include <QtTest>

#include "core/utils/theme_service.h"
#include "features/profile/controller/profile_controller.h"
#include "kit/snack_bars.h"
#include "kit/theme.h"
#include "kit/translations.h"
#include "screen_fixture.h"

using namespace home_test;

// Lets a ScriptedAnswer be held in a QVariant, as Qt's meta-type system needs for values passed
// through test data or properties.
Q_DECLARE_METATYPE(test_support::ScriptedAnswer)

namespace {

// Back-end paths only the profile asks for; kStudentPath comes from the fixture and is also
// requested by the home screen.
constexpr auto kClassPath = "/get_class_info.php";
constexpr auto kProfileSubjectsPath = "/get_subjects.php";

// The student answer init() scripts for every test: student_id 7 matches the stored id, and
// class_id 3 is what the class request must carry.
const QByteArray kFetched =
    R"({"student_id":7,"name":"Lina Haddad","email":"lina@example.org","password":"","personal_id":"20240001","class_id":3})";
// The class answer; class_name is the value the school card must show.
const QByteArray kClass = R"({"class_id":3,"class_name":"Grade 3","icon":"c.png"})";
// Three subjects, in the order the subject cards must list them.
const QByteArray kSubjects =
    R"([{"subject_id":1,"subject_name":"Mathematics","icon":"m.png"},{"subject_id":2,"subject_name":"Science","icon":"s.png"},{"subject_id":3,"subject_name":"History","icon":"h.png"}])";
// What the sign-in stored, with other values than the back-end sends now.
const QByteArray kSignedIn =
    "{\"brenvale.student_id\": 7, \"brenvale.lang\": \"en\", \"brenvale.isDarkMode\": false,"
    " \"brenvale.student_data\": \"{\\\"student_id\\\":7,\\\"name\\\":\\\"Stored Name\\\",\\\"class_id\\\":9}\","
    " \"brenvale.name\": \"Stored Name\", \"brenvale.email\": \"stored@example.org\", \"brenvale.class_id\": 9}";

// Icon names of the four profile cards; each card's object names are built from them as
// profileCard_<icon>, with _label, _value, _face and _badge suffixes.
const QStringList kCards{"person", "email", "perm_identity", "school"};

}  // namespace

// One FakeServer serves the whole run, while each test gets a fresh temporary home and a fresh
// Screen. init() rescripts the server before each test, and cleanup() drops the screen before its
// home directory.
class ProfileScreenTest : public QObject {
  Q_OBJECT
  std::unique_ptr<FakeServer> m_server;
  // Holds the preferences file of the running application; it is reset only after the screen in
  // cleanup(), so the app never outlives its directory.
  std::unique_ptr<QTemporaryDir> m_home;
  std::unique_ptr<Screen> m_screen;

  Screen& screen() { return *m_screen; }
  // Counts every request the server saw on the path since init() cleared it, so the home screen's
  // own requests are included.
  int requestCount(const char* path) const { return int(requestsTo(*m_server, path).size()); }

  // Starts the application with the given preferences on the home screen.
  void start(QSize size, const QByteArray& preferences = kSignedIn) {
    // The screen is built on the home path and the preferences are written before start(), so the
    // application reads them at start-up.
    m_screen = std::make_unique<Screen>(m_home->path());
    m_screen->run.writePrefs(preferences);
    QVERIFY(m_screen->start(size));
    m_screen->openHome(Student(7, "Lina Haddad", "lina@example.org", "", "20240001", 3, ""));
    // Waits for the home frame and an idle navigator, so a later navigation does not overlap the
    // home transition.
    QTRY_VERIFY(screen().findVisible("homeFrame"));
    QTRY_VERIFY(!screen().find("navigatorView")->property("busy").toBool());
  }
  void openProfile() {
    // Navigates by route name through the navigator singleton, skipping the drawer that the first
    // test uses.
    kit::Navigator::instance().toNamed("/profileView");
    QTRY_VERIFY(screen().findVisible("ProfileView"));
  }
  // Waits until the body shows the content.
  void waitForContent() { QTRY_VERIFY(screen().findVisible("profileContent")); }
  // Each card's label and value are looked up by the card's icon name, e.g.
  // profileCard_school_value.
  QString cardLabel(const QString& icon) { return screen().text("profileCard_" + icon + "_label"); }
  QString cardValue(const QString& icon) { return screen().text("profileCard_" + icon + "_value"); }
  // Walks subjectCard_0, subjectCard_1, … and stops at the first index with no visible card, so
  // zero cards gives an empty list and a gap ends the list early.
  QStringList shownSubjects() {
    QStringList names;
    for (int i = 0; screen().findVisible(QStringLiteral("subjectCard_%1").arg(i)); ++i)
      names << screen().text(QStringLiteral("subjectCard_%1_label").arg(i));
    return names;
  }
  // Returns null whenever the profile page is not visible, so tests can check that a controller
  // exists only while its page is shown.
  ProfileController* controller() {
    QQuickItem* page = screen().findVisible("ProfileView");
    return page ? page->property("controller").value<ProfileController*>() : nullptr;
  }
  // The console lines of the profile body's rebuilds.
  QStringList rebuildLines() const { return m_screen->run.lines.filter(QRegularExpression("^isLoading: ")); }

private Q_SLOTS:
  // The server is started once; init() clears and rescripts it, so its port stays the same across
  // tests.
  void initTestCase() {
    m_server = std::make_unique<FakeServer>();
    QVERIFY(m_server->start());
  }
  void init() {
    // The app takes its base URL from this variable; proxy tests overwrite it, and this line
    // points the next test back at the server.
    qputenv("BRENVALE_BASE_URL", m_server->baseUrl().toUtf8());
    // Every test starts from the same answers; a test may script a path again before or after
    // start() to change that path's answer.
    m_server->clear();
    scriptSchool(*m_server);
    m_server->script(kStudentPath, ScriptedAnswer::json(kFetched));
    m_server->script(kClassPath, ScriptedAnswer::json(kClass));
    m_server->script(kProfileSubjectsPath, ScriptedAnswer::json(kSubjects));
    // A new temporary home per test, so preferences written by one test never reach the next.
    m_home = std::make_unique<QTemporaryDir>();
  }
  // The screen goes first because it still runs on the home directory.
  void cleanup() {
    m_screen.reset();
    m_home.reset();
  }

  // Reaches the profile through the drawer as a user would, then checks each card against the
  // fetched answer rather than the differing values in kSignedIn.
  void showsTheFreshlyFetchedStudentClassAndSubjects() {
    start(QSize(1000, 700));
    QVERIFY(screen().click("menuButton"));
    // The drawer must be fully open (position 1.0) before its entry can be clicked.
    QTRY_COMPARE(screen().drawerPosition(), 1.0);
    QVERIFY(screen().click("drawerEntryRow_person"));
    QTRY_VERIFY(screen().findVisible("ProfileView"));
    waitForContent();
    QCOMPARE(screen().text("profileTitle"), "Profile");
    QCOMPARE(cardLabel("person"), "Name");
    QCOMPARE(cardValue("person"), "Lina Haddad");
    QCOMPARE(cardLabel("email"), "Email");
    QCOMPARE(cardValue("email"), "lina@example.org");
    QCOMPARE(cardLabel("perm_identity"), "Personal ID");
    QCOMPARE(cardValue("perm_identity"), "20240001");
    QCOMPARE(cardLabel("school"), "Class Name");
    QCOMPARE(cardValue("school"), "Grade 3");
    QCOMPARE(screen().text("subjectsHeading"), "Subjects");
    QCOMPARE(shownSubjects(), (QStringList{"Mathematics", "Science", "History"}));
    // The stored id asked for; nothing of the stored record shown.
    QCOMPARE(field(requestsTo(*m_server, kStudentPath).last(), "student_id"), "7");
    // The class request carries the fetched class_id 3, not the stored 9.
    QCOMPARE(field(requestsTo(*m_server, kClassPath).first(), "class_id"), "3");
    // Each card's icon, by its standard name; subjects with the book.
    for (const QString& icon : kCards)
      QVERIFY2(screen().findVisible("profileCard_" + icon)->findChild<QQuickItem*>("icon_" + icon), qPrintable(icon));
    QVERIFY(screen().findVisible("subjectCard_0")->findChild<QQuickItem*>("icon_book"));
    // One build while loading, one when loaded; no line carries the record.
    QTRY_COMPARE(rebuildLines(), (QStringList{"isLoading: true", "isLoading: false"}));
    // The whole console output, not only the rebuild lines, must carry none of the student's
    // values.
    const QString all = screen().run.lines.join('\n');
    QVERIFY(!all.contains("lina@example.org"));
    QVERIFY(!all.contains("20240001"));
    QVERIFY(!all.contains("Lina Haddad"));
  }

  void loadingAnimationAtItsOwnSizeUntilLoaded() {
    start(QSize(1000, 700));
    // The proxy stands between app and server for the subjects path, so the test can keep the
    // profile in its loading state.
    HoldingProxy proxy(m_server->serverPort(), kProfileSubjectsPath);
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    qputenv("BRENVALE_BASE_URL", proxy.baseUrl().toUtf8());
    openProfile();
    // One held request means the subjects call is waiting, so the loading state stays put while it
    // is inspected.
    QTRY_COMPARE(proxy.held(), 1);
    QQuickItem* loading = screen().findVisible("profileLoading");
    QVERIFY(loading);
    QVERIFY(loading->property("source").toUrl().toString().endsWith("assets/icons/loading2.json"));
    const QSizeF natural = loading->property("naturalSize").toSizeF();
    QVERIFY(!natural.isEmpty());
    // The animation is shown at its natural size, which must be non-empty for this comparison to
    // mean anything.
    QCOMPARE(QSizeF(loading->width(), loading->height()), natural);
    // Centred in the body.
    QQuickItem* page = screen().findVisible("ProfileView");
    const QPointF centre = loading->mapToItem(page, QPointF(loading->width() / 2, loading->height() / 2));
    // Only the horizontal centre is compared.
    QCOMPARE(centre.x(), page->width() / 2);
    QVERIFY(!screen().findVisible("profileContent"));
    // The student and class arrived meanwhile: no rebuild while only the flag is read.
    QCOMPARE(rebuildLines(), QStringList{"isLoading: true"});
    // After release() the content replaces the loading animation, and a second rebuild follows.
    proxy.release();
    waitForContent();
    QVERIFY(!screen().findVisible("profileLoading"));
    QTRY_COMPARE(rebuildLines(), (QStringList{"isLoading: true", "isLoading: false"}));
  }

  // Preferences hold only a language, so there is no stored id.
  void withoutStoredIdThePlaceholdersShow() {
    start(QSize(1000, 700), R"({"brenvale.lang": "en"})");
    // Taken after the home screen has loaded, so only requests made by the profile could raise the
    // count.
    const int before = m_server->requests().size();
    openProfile();
    waitForContent();
    for (const QString& icon : kCards) QCOMPARE(cardValue(icon), QString());
    QCOMPARE(screen().text("subjectsHeading"), "Subjects");
    QVERIFY(shownSubjects().isEmpty());
    QCOMPARE(m_server->requests().size(), before);
    QVERIFY(screen().run.lines.contains("Loaded student ID: null"));
    // A missing id is not an error: no snack bar is shown or queued.
    QVERIFY(!kit::SnackBars::instance().showing());
    QCOMPARE(kit::SnackBars::instance().pending(), 0);
  }

  // Each row fails one call with a 500 and gives the card values expected. The rows imply the
  // calls run as student, class, subjects and stop at the first failure; e.g. a failing class call
  // leaves the name filled and the class empty.
  void aFailedCallShowsWhatWasLoadedAndTheSnackBar_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::newRow("student") << kStudentPath << "" << "";
    QTest::newRow("class") << kClassPath << "Lina Haddad" << "";
    QTest::newRow("subjects") << kProfileSubjectsPath << "Lina Haddad" << "Grade 3";
  }
  void aFailedCallShowsWhatWasLoadedAndTheSnackBar() {
    QFETCH(QString, failing);
    QFETCH(QString, name);
    QFETCH(QString, className);
    start(QSize(1000, 700));
    // Scripted after start(), so the home screen's requests got normal answers and only the
    // profile sees the failure.
    m_server->script(failing, ScriptedAnswer::json("{}", 500));
    openProfile();
    waitForContent();
    QCOMPARE(cardValue("person"), name);
    QCOMPARE(cardValue("school"), className);
    QCOMPARE(screen().text("subjectsHeading"), "Subjects");
    QVERIFY(shownSubjects().isEmpty());
    QTRY_VERIFY(screen().findVisible("snackBar"));
    QCOMPARE(kit::SnackBars::instance().title(), "Error");
    QCOMPARE(kit::SnackBars::instance().message(), "Failed to load data");
  }

  void anEmptySubjectListShowsTheHeadingAlone() {
    // Scripted before start(); an empty array, not an error status.
    m_server->script(kProfileSubjectsPath, ScriptedAnswer::json("[]"));
    start(QSize(1000, 700));
    openProfile();
    waitForContent();
    QCOMPARE(cardValue("school"), "Grade 3");
    QVERIFY(screen().findVisible("subjectsHeading"));
    QVERIFY(shownSubjects().isEmpty());
    // An empty list counts as success: no snack bar.
    QVERIFY(!kit::SnackBars::instance().showing());
  }

  void twoVisitsLoadTwiceFromThePlaceholders() {
    start(QSize(1000, 700));
    // Baseline needed because the home screen also asks for the student; the class and subject
    // counts below are absolute, since only the profile asks for those.
    const int studentsBefore = requestCount(kStudentPath);
    openProfile();
    waitForContent();
    // The QPointer becomes null once the first controller is destroyed, which the test waits for
    // before the second visit.
    QPointer<ProfileController> first = controller();
    QTRY_VERIFY(!screen().find("navigatorView")->property("busy").toBool());
    QVERIFY(screen().click("backButton"));
    QTRY_VERIFY(!screen().find("ProfileView"));
    QTRY_VERIFY(first.isNull());
    // The second visit's class answer is held: the new controller has the placeholders.
    HoldingProxy proxy(m_server->serverPort(), kClassPath);
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    qputenv("BRENVALE_BASE_URL", proxy.baseUrl().toUtf8());
    openProfile();
    QTRY_COMPARE(proxy.held(), 1);
    QVERIFY(controller());
    // The second controller starts loading from empty values and does not reuse the first one's
    // results.
    QVERIFY(controller()->isLoading());
    QCOMPARE(controller()->className(), QString());
    QVERIFY(controller()->subjectNames().isEmpty());
    QVERIFY(screen().findVisible("profileLoading"));
    QVERIFY(!screen().findVisible("profileContent"));
    proxy.release();
    waitForContent();
    QCOMPARE(cardValue("school"), "Grade 3");
    // Two student requests, one per profile visit, on top of the home screen's.
    QCOMPARE(requestCount(kStudentPath) - studentsBefore, 2);
    QCOMPARE(requestCount(kClassPath), 2);
    QCOMPARE(requestCount(kProfileSubjectsPath), 2);
    QCOMPARE(screen().run.lines.filter("Loaded student ID: 7").size(), 2);
  }

  // The class call is scripted to fail and is held while the user leaves the page, so the failure
  // arrives after its controller is gone.
  void aLoadThatOutlivesItsScreenEndsSafely() {
    start(QSize(1000, 700));
    m_server->script(kClassPath, ScriptedAnswer::json("{}", 500));
    HoldingProxy proxy(m_server->serverPort(), kClassPath);
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    qputenv("BRENVALE_BASE_URL", proxy.baseUrl().toUtf8());
    openProfile();
    QTRY_COMPARE(proxy.held(), 1);
    QPointer<ProfileController> c = controller();
    QTRY_VERIFY(!screen().find("navigatorView")->property("busy").toBool());
    QVERIFY(screen().click("backButton"));
    QTRY_VERIFY(!screen().find("ProfileView"));
    // The controller must be destroyed before release(), or the failure would reach a live screen.
    QTRY_VERIFY(c.isNull());
    proxy.release();
    QTRY_VERIFY(screen().run.lines.contains("Error fetching data: Exception: Failed to load class info"));
    // Over the home screen.
    QTRY_VERIFY(screen().findVisible("snackBar"));
    QCOMPARE(kit::SnackBars::instance().title(), "Error");
    // The late failure shows its snack bar but leaves the navigation stack holding only home.
    QCOMPARE(kit::Navigator::instance().stackNames(), QStringList{"/homePageView"});
    QVERIFY(screen().findVisible("homeFrame"));
  }

  // The two rows cover both orientations, both languages and both themes.
  void layoutFollowsTheWindow_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    QTest::newRow("narrow light en") << QSize(500, 800) << "en" << false;
    QTest::newRow("wide dark ar") << QSize(1200, 700) << "ar" << true;
  }
  void layoutFollowsTheWindow() {
    QFETCH(QSize, size);
    QFETCH(QString, language);
    QFETCH(bool, dark);
    start(size);
    // Theme and locale are changed through registered controllers after start() and before the
    // profile opens.
    kit::Registry::instance().find<ThemeController>()->saveThemeToPrefs(dark);
    kit::Registry::instance().find<MyLocalController>()->changeLocale(language);
    openProfile();
    waitForContent();
    // Waits until the animated background reaches the target theme, so the colours compared below
    // are final.
    QTRY_COMPARE(kit::Theme::instance().scaffoldBackground(), kit::Theme::instance().target().scaffoldBackground);
    // Sizes come from the window's short and long sides; e.g. 500×800 gives a 20 px column inset,
    // a column 40 px narrower than the content, a card face at (10, 8) that is 20 px narrower than
    // the column, and a 16 px gap.
    const qreal shortSide = qMin(size.width(), size.height()), longSide = qMax(size.width(), size.height());
    QQuickItem* content = screen().findVisible("profileContent");
    QQuickItem* column = screen().findVisible("profileColumn");
    QCOMPARE(column->mapToItem(content, QPointF(0, 0)), QPointF(0.04 * shortSide, 0.04 * shortSide));
    QCOMPARE(column->width(), content->width() - 0.08 * shortSide);
    QQuickItem* face = screen().findVisible("profileCard_person_face");
    QCOMPARE(face->mapToItem(column, QPointF(0, 0)), QPointF(0.02 * shortSide, 0.01 * longSide));
    QCOMPARE(face->width(), column->width() - 0.04 * shortSide);
    QCOMPARE(face->property("radius").toReal(), 15.0);
    // White in both themes; the badge in the secondary colour.
    QCOMPARE(face->property("color").value<QColor>(), QColor(Qt::white));
    QCOMPARE(screen().findVisible("profileCard_person_badge")->property("color").value<QColor>(),
             kit::Theme::instance().secondary());
    QCOMPARE(screen().findVisible("profileAppBarBackground")->property("color").value<QColor>(),
             kit::Theme::instance().secondary());
    QCOMPARE(screen().findVisible("profileGap")->height(), 0.02 * longSide);
    // Right to left in Arabic: the badge at the right edge of its card.
    QQuickItem* badge = screen().findVisible("profileCard_person_badge");
    const qreal badgeX = badge->mapToItem(face, QPointF(0, 0)).x();
    // The badge sits 16 px from the card's leading edge: the right edge in Arabic, the left edge
    // in English.
    if (language == "ar") {
      QCOMPARE(cardLabel("person"), QString::fromUtf8("الاسم"));
      QCOMPARE(screen().text("subjectsHeading"), QString::fromUtf8("المواضيع"));
      QCOMPARE(badgeX + badge->width(), face->width() - 16);
    } else {
      QCOMPARE(badgeX, 16.0);
    }
    // A resize is a rebuild.
    const int builds = rebuildLines().size();
    // Swaps width and height, so the two sides exchange roles.
    screen().resize(QSize(size.height(), size.width()));
    // Exactly one more rebuild, and it still reports the loaded state.
    QTRY_COMPARE(rebuildLines().size(), builds + 1);
    QCOMPARE(rebuildLines().last(), "isLoading: false");
  }

  void theBackButtonWorksWithTheKeyboard() {
    start(QSize(1000, 700));
    openProfile();
    waitForContent();
    // Waits for the navigator to finish its transition before keys are sent.
    QTRY_VERIFY(!screen().find("navigatorView")->property("busy").toBool());
    QQuickItem* back = screen().findVisible("backButton");
    // The button's accessible name is checked as well as its focus.
    QCOMPARE(QAccessible::queryAccessibleInterface(back)->text(QAccessible::Name), "Back");
    // From wherever the focus is, Tab reaches the back button.
    for (int i = 0; i < 10 && !back->hasActiveFocus(); ++i) QTest::keyClick(screen().window(), Qt::Key_Tab);
    QVERIFY(back->hasActiveFocus());
    // Space activates the focused button and returns to home.
    QTest::keyClick(screen().window(), Qt::Key_Space);
    QTRY_COMPARE(kit::Navigator::instance().stackNames(), QStringList{"/homePageView"});
  }
};

QTEST_MAIN(ProfileScreenTest)
#include "tst_screen.moc"
