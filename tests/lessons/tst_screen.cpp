// The lessons screen as a user sees it: the real application and QML offscreen against a
// scripted back-end over HTTPS (pictures included). Opened from the home screen with a client of
// its own; the body's looks; the cards in order, collapsed at first, opened and closed with the
// pointer and the keyboard; the watch button; a rebuild; screenshots on request.
#include <QtTest>

#include "kit/assets.h"
#include "lessons_screen.h"

using namespace home_test;
using namespace lessons_test;

// Registered so that ScriptedAnswer can be a QTest data column and be read back with QFETCH in
// bodyLooks.
Q_DECLARE_METATYPE(test_support::ScriptedAnswer)

class LessonsScreenTest : public QObject, LessonsScreens {
  Q_OBJECT

  QObject* lessonsState() const {
    return screen().findVisible("SubjectContentPage")->property("state").value<QObject*>();
  }
  // The lessons of subject on top of the home screen, waiting for the body to settle.
  void showLessons(QSize size, const QString& subject = "Physics") {
    // If showHome's checks fail, STEP returns before openLessons waits on a screen that never
    // came. Callers wrap this in STEP again so the test stops too.
    STEP(showHome(size));
    openLessons(subject);
  }
  // Centred items sit on whole pixels: within one of the exact centre.
  static bool centred(QQuickItem* item, QPointF centre) {
    // Maps the item's own centre into scene coordinates and allows one pixel either way on each
    // axis. For example, 500.5 against an exact 500 still passes.
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    return qAbs(at.x() - centre.x()) <= 1 && qAbs(at.y() - centre.y()) <= 1;
  }
  // Presses key up to 12 times and checks after each press whether the active focus item has that
  // name. Returns false if the name is never reached or nothing holds focus.
  bool pressKeyUntilFocused(Qt::Key key, const QString& name) const {
    for (int i = 0; i < 12; ++i) {
      QTest::keyClick(screen().window(), key);
      QQuickItem* focused = screen().window()->activeFocusItem();
      if (focused && focused->objectName() == name) return true;
    }
    return false;
  }

private Q_SLOTS:
  void initTestCase() { startServer(); }
  // Each test starts with the three lessons and their pictures on this server. A test that wants
  // another answer scripts over the lessons path before showing the screen.
  void init() { scriptAnswers(threeLessons(pictureBase())); }
  void cleanup() { closeScreen(); }

  // The home screen's HomePageState is found among HomePage's children, and its openSubject is
  // called with index 1. That opens the second subject, "Subject 2", with class 3, and both go to
  // the lessons request as form fields.
  void homeOpensTheLessonsWithAClientOfItsOwn() {
    STEP(showHome(QSize(1000, 700)));
    QObject* home = nullptr;
    for (QObject* child : screen().findVisible("HomePage")->findChildren<QObject*>())
      if (child->inherits("HomePageState")) home = child;
    QVERIFY(home);
    QVERIFY(QMetaObject::invokeMethod(home, "openSubject", Q_ARG(int, 1)));
    QTRY_VERIFY(screen().findVisible("SubjectContentPage"));
    QQuickItem* page = screen().findVisible("SubjectContentPage");
    QCOMPARE(page->property("subjectName").toString(), "Subject 2");
    QCOMPARE(page->property("classId").toLongLong(), 3);
    QCOMPARE(screen().text("subjectContentTitle"), "Subject 2");
    QTRY_COMPARE(requestsTo(server(), kLessonsPath).size(), 1);
    QCOMPARE(field(requestsTo(server(), kLessonsPath).first(), "subject"), "Subject 2");
    QCOMPARE(field(requestsTo(server(), kLessonsPath).first(), "class_id"), "3");
    // QPointers become null when their objects are deleted. The client is checked right after the
    // page is gone, without waiting, so it must go with the page.
    QPointer<QObject> client = page->property("studentService").value<QObject*>();
    QVERIFY(client);
    QPointer<QQuickItem> shown = page;
    // Waits for the push transition to end before the back click.
    settle();
    // Back home: the page goes, and its client with it.
    QVERIFY(screen().click("backButton"));
    QTRY_VERIFY(!shown);
    QVERIFY(!client);
    QTRY_VERIFY(screen().findVisible("HomePage"));
    // Only the home screen is left on the navigator's stack.
    QCOMPARE(kit::Navigator::instance().depth(), 1);
  }

  void cardsComeInTheAnswersOrderCollapsed() {
    STEP(showLessons(QSize(1000, 700)));
    QTRY_COMPARE(screen().findVisible("lessonList")->property("count").toInt(), 3);
    const QStringList titles{"Forces and motion", "Energy and work", "Waves"};
    for (int i = 0; i < 3; ++i) {
      QTRY_VERIFY(screen().findVisible(QStringLiteral("lessonHeader_%1").arg(i)));
      QCOMPARE(screen().text(QStringLiteral("lessonTitle_%1").arg(i)), titles.at(i));
      QCOMPARE(screen().findVisible(QStringLiteral("lessonHeader_%1").arg(i))->property("text").toString(),
               titles.at(i));
      // Collapsed: the expanded part is not made at all.
      QVERIFY(!screen().find(QStringLiteral("lessonExpanded_%1").arg(i)));
      // find, not findVisible: a null result means the expanded part and the button do not exist,
      // not merely that they are hidden.
      QVERIFY(!screen().find(QStringLiteral("watchButton_%1").arg(i)));
    }
    // Cards below each other, in order.
    const qreal y0 = screen().findVisible("lessonCard_0")->mapToScene({0, 0}).y();
    const qreal y1 = screen().findVisible("lessonCard_1")->mapToScene({0, 0}).y();
    // The second card's top lies below the first card's bottom, so the cards do not overlap.
    QVERIFY(y1 > y0 + screen().findVisible("lessonCard_0")->height());
    // The application printed the three parsed lessons to its run log. bodyLooks checks that no
    // such line appears for error and empty answers.
    QVERIFY(screen().run.lines.contains(
        "Lessons: [Instance of 'Lesson', Instance of 'Lesson', Instance of 'Lesson']"));
    // The card stands 16 in from both sides and 8 below the top.
    QQuickItem* card = screen().findVisible("lessonCard_0");
    QQuickItem* list = screen().findVisible("lessonList");
    // The card's origin in list coordinates is 16 in and 8 down. A list W wide gives a card W − 32
    // wide, so there is 16 on each side.
    const QPointF at = card->mapToItem(list, QPointF(0, 0));
    QCOMPARE(at.x(), 16.0);
    QCOMPARE(at.y(), 8.0);
    QCOMPARE(card->width(), list->width() - 32);
    shot("lessons-collapsed");
  }

  void subtitlesAndPictures() {
    STEP(showLessons(QSize(1000, 700)));
    QTRY_VERIFY(screen().findVisible("lessonHeader_2"));
    // Each subtitle is "Teacher <name>", a newline, then the duration. The third lesson's duration
    // is null, so it keeps only the teacher line.
    QCOMPARE(screen().text("lessonSubtitle_0"), "Teacher Dr. Hannah Weiss\n00:03");
    QCOMPARE(screen().text("lessonSubtitle_1"), "Teacher Dr. Hannah Weiss\n12:30");
    // No length: the teacher line alone.
    QCOMPARE(screen().text("lessonSubtitle_2"), "Teacher Dr. Hannah Weiss");
    for (int i = 0; i < 3; ++i) {
      QQuickItem* picture = screen().findVisible(QStringLiteral("lessonPicture_%1").arg(i));
      QVERIFY(picture);
      QCOMPARE(picture->size(), QSizeF(60, 60));
      QCOMPARE(picture->property("fillMode").toInt(), 2 /* Image.PreserveAspectCrop */);
      QTRY_COMPARE(picture->property("status").toInt(), 1 /* Image.Ready */);
    }
    // Loaded over HTTPS from "thumbnail", trusted through the CA file; the logo without one.
    QCOMPARE(screen().findVisible("lessonPicture_0")->property("source").toUrl(), QUrl(pictureBase() + "/thumbs/1.png"));
    // Lesson 2 has no thumbnail member, so it shows the bundled logo. The counts of one request
    // each show that every thumbnail was fetched once, not once per rebuild.
    QCOMPARE(screen().findVisible("lessonPicture_1")->property("source").toUrl(),
             kit::assets::url("assets/images/logo.png"));
    QCOMPARE(requestsTo(server(), "/thumbs/1.png").size(), 1);
    QCOMPARE(requestsTo(server(), "/thumbs/3.png").size(), 1);
  }

  void aPictureThatDoesNotLoadLeavesItsPlaceEmpty() {
    // Scripted before the screen opens, so the first picture's only request gets the 404. The
    // picture ends in Error but keeps its 60×60 place, and the card still shows its title.
    server().script("/thumbs/1.png", ScriptedAnswer::with(404, "text/plain", "gone"));
    STEP(showLessons(QSize(1000, 700)));
    QTRY_VERIFY(screen().findVisible("lessonPicture_0"));
    QTRY_COMPARE(screen().findVisible("lessonPicture_0")->property("status").toInt(), 3 /* Image.Error */);
    QCOMPARE(screen().findVisible("lessonPicture_0")->size(), QSizeF(60, 60));
    QCOMPARE(screen().text("lessonTitle_0"), "Forces and motion");
  }

  void expandingShowsTheDetailsAndWatchOpensThatLesson() {
    STEP(showLessons(QSize(1000, 700)));
    QTRY_VERIFY(screen().findVisible("lessonHeader_1"));
    // Taken before the tap so the expanded card and the card folded again can be compared against
    // it.
    const qreal collapsedHeight = screen().findVisible("lessonCard_1")->height();
    QVERIFY(screen().click("lessonHeader_1"));
    QTRY_VERIFY(screen().findVisible("watchButton_1"));
    QCOMPARE(screen().text("lessonDescriptionLabel_1"), "Description");
    QCOMPARE(screen().text("lessonDescription_1"), "Newton's three laws with everyday examples.");
    QCOMPARE(screen().text("watchButton_1"), "Watch Video");
    QVERIFY(screen().findVisible("watchButton_1")->isEnabled());
    QTRY_VERIFY(screen().findVisible("lessonCard_1")->height() > collapsedHeight);
    // The chevron turns to point up.
    QTRY_COMPARE(screen().findVisible("lessonExpandIcon_1")->rotation(), 180.0);
    QCOMPARE(screen().findVisible("lessonExpandIcon_0")->rotation(), 0.0);
    // The others stay as they were.
    QVERIFY(!screen().find("lessonExpanded_0"));
    QVERIFY(!screen().find("lessonExpanded_2"));
    shot("lessons-expanded");

    QVERIFY(screen().click("watchButton_1"));
    QTRY_VERIFY(screen().findVisible("VideoDetailPage"));
    const Lesson lesson = screen().findVisible("VideoDetailPage")->property("lesson").value<Lesson>();
    QCOMPARE(lesson.lessonId, 2);
    QCOMPARE(lesson.title, "Energy and work");
    QCOMPARE(screen().text("videoDetailAppBarTitle"), "Energy and work");
    QCOMPARE(screen().text("videoDetailTitle"), "Energy and work");
    // Three pages on the stack: home, lessons and the video page.
    QCOMPARE(kit::Navigator::instance().depth(), 3);
    settle();

    // Back to the lessons as they were left: not asked again, the card still open.
    QVERIFY(screen().click("backButton"));
    QTRY_VERIFY(!screen().find("VideoDetailPage"));
    QTRY_VERIFY(screen().findVisible("watchButton_1"));
    // Still one lessons request after coming back, so the page was not rebuilt and the card stayed
    // open.
    QCOMPARE(requestsTo(server(), kLessonsPath).size(), 1);
    // A second tap folds it, and its expanded part goes.
    QPointer<QQuickItem> expanded = screen().find("lessonExpanded_1");
    settle();
    QVERIFY(screen().click("lessonHeader_1"));
    QTRY_VERIFY(!expanded);
    QTRY_COMPARE(screen().findVisible("lessonCard_1")->height(), collapsedHeight);
  }

  void theKeyboardAloneOpensACardAndItsLesson_data() {
    // The key is used only for the last press, on the watch button. Space and Return both toggle
    // the card header in every row.
    QTest::addColumn<int>("key");  // on the watch button
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Return);
  }
  void theKeyboardAloneOpensACardAndItsLesson() {
    STEP(showLessons(QSize(1000, 700)));
    QTRY_VERIFY(screen().findVisible("lessonHeader_0"));
    // Tab reaches the first header, and Space opens it. The Tab after reopening must land on
    // watchButton_0, so the watch button follows its own header in the focus chain.
    QVERIFY(pressKeyUntilFocused(Qt::Key_Tab, "lessonHeader_0"));
    QTest::keyClick(screen().window(), Qt::Key_Space);
    QTRY_VERIFY(screen().findVisible("watchButton_0"));
    // Enter folds it again, and opens it once more.
    QTest::keyClick(screen().window(), Qt::Key_Return);
    QTRY_VERIFY(!screen().find("watchButton_0"));
    QTest::keyClick(screen().window(), Qt::Key_Return);
    QTRY_VERIFY(screen().findVisible("watchButton_0"));
    QTest::keyClick(screen().window(), Qt::Key_Tab);
    QCOMPARE(screen().window()->activeFocusItem()->objectName(), "watchButton_0");
    QFETCH(int, key);
    QTest::keyClick(screen().window(), Qt::Key(key));
    QTRY_VERIFY(screen().findVisible("VideoDetailPage"));
    QCOMPARE(screen().findVisible("VideoDetailPage")->property("lesson").value<Lesson>().lessonId, 1);
    QCOMPARE(kit::Navigator::instance().depth(), 3);
  }

  void theKeyboardReachesCardsBelowTheFold() {
    QList<LessonSpec> many;
    // Twelve lessons in a 600×500 window are more than fit, so later cards start out unbuilt.
    for (int i = 1; i <= 12; ++i) many.append({i, QStringLiteral("Lesson %1").arg(i), std::nullopt, "00:01"});
    server().script(kLessonsPath, ScriptedAnswer::json(lessonsJson(many)));
    STEP(showLessons(QSize(600, 500)));
    QTRY_VERIFY(screen().findVisible("lessonHeader_0"));
    // Built lazily: the last card is not made until it scrolls into view.
    QVERIFY(!screen().find("lessonHeader_11"));
    QVERIFY(pressKeyUntilFocused(Qt::Key_Tab, "lessonHeader_0"));
    // Each Tab moves to the next card's header, even for cards not yet built, so the list must
    // scroll far enough to create them.
    for (int i = 1; i <= 11; ++i) {
      QTest::keyClick(screen().window(), Qt::Key_Tab);
      QCOMPARE(screen().window()->activeFocusItem()->objectName(), QStringLiteral("lessonHeader_%1").arg(i));
    }
    // The focused card is in view.
    QQuickItem* list = screen().findVisible("lessonList");
    QQuickItem* last = screen().findVisible("lessonHeader_11");
    // The bottom of the last header, in list coordinates, must lie within the list's height. The
    // half pixel allows for fractional positions.
    QTRY_VERIFY(last->mapToItem(list, QPointF(0, last->height())).y() <= list->height() + 0.5);
  }

  void aCardKeepsItsLookWhenItScrollsOutAndBackIn() {
    QList<LessonSpec> many;
    for (int i = 1; i <= 12; ++i) many.append({i, QStringLiteral("Lesson %1").arg(i), std::nullopt, "00:01"});
    server().script(kLessonsPath, ScriptedAnswer::json(lessonsJson(many)));
    STEP(showLessons(QSize(600, 500)));
    QTRY_VERIFY(screen().findVisible("lessonHeader_1"));
    QVERIFY(screen().click("lessonHeader_1"));
    QTRY_VERIFY(screen().findVisible("watchButton_1"));
    // The QPointer shows whether the open card was destroyed when it scrolled out.
    QPointer<QQuickItem> card = screen().find("lessonCard_1");
    QQuickItem* list = screen().findVisible("lessonList");
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    // Out of view, the card is gone (built lazily) ...
    QTRY_VERIFY(!card);
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    // ... and comes back as it was left: open, its neighbours closed.
    QTRY_VERIFY(screen().findVisible("lessonHeader_1"));
    // The rebuilt card is open again although its first instance was destroyed, so which card is
    // open is kept outside the card itself.
    QVERIFY(screen().findVisible("watchButton_1"));
    QVERIFY(!screen().find("watchButton_0"));
    QVERIFY(!screen().find("watchButton_2"));
  }

  void bodyLooks_data() {
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("status 500") << ScriptedAnswer::json("[]", 500) << "en" << "lessonsError"
                                << "Error: Exception: Failed to load lessons";
    // The 404 row runs in Arabic yet expects the same English error text as the 500 row, while the
    // empty-list text changes with the language.
    QTest::newRow("status 404") << ScriptedAnswer::json("{}", 404) << "ar" << "lessonsError"
                                << "Error: Exception: Failed to load lessons";
    QTest::newRow("empty list") << ScriptedAnswer::json("[]") << "en" << "lessonsNoData" << "No data available Physics";
    QTest::newRow("empty list, arabic") << ScriptedAnswer::json("[]") << "ar" << "lessonsNoData"
                                        << QString::fromUtf8("لا توجد بيانات Physics");
  }
  void bodyLooks() {
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, language);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    server().script(kLessonsPath, answer);
    // Opens the page directly rather than through openLessons, and waits for the expected look
    // alone.
    STEP(showHome(QSize(1000, 700)));
    if (language != "en") kit::Registry::instance().find<MyLocalController>()->changeLocale(language);
    SubjectContentPageState::open("Physics", 3, std::make_unique<StudentService>());
    QTRY_VERIFY(screen().findVisible(shown));
    QCOMPARE(screen().text(shown), text);
    QVERIFY(!screen().findVisible("lessonList"));
    QVERIFY(!screen().findVisible("lessonsLoading"));
    QQuickItem* body = screen().findVisible("lessonsBody");
    // Centre of the body in scene coordinates. The error label, or for an empty list the column
    // holding the animation and text, must sit on it within a pixel.
    const QPointF centre = body->mapToScene(QPointF(body->width() / 2, body->height() / 2));
    if (shown == "lessonsError") {
      QQuickItem* label = screen().findVisible(shown);
      QVERIFY(centred(label, centre));
    } else {
      // The empty animation above the text, both in the middle.
      QQuickItem* animation = screen().findVisible("lessonsEmptyAnimation");
      QVERIFY(animation);
      QCOMPARE(animation->size(), QSizeF(250, 250));
      // The animation's bottom edge is at or above the top of the text.
      QVERIFY(animation->mapToScene({0, animation->height()}).y() <=
              screen().findVisible(shown)->mapToScene({0, 0}).y());
      QQuickItem* column = screen().findVisible("lessonsEmpty");
      QVERIFY(centred(column, centre));
    }
    // None of these answers printed a "Lessons: " line.
    QVERIFY(screen().run.lines.filter(QRegularExpression("^Lessons: ")).isEmpty());
    // The data tag becomes the file name. "empty list, arabic" turns into "empty-list,-arabic",
    // then into "empty-list-arabic", giving "lessons-empty-list-arabic".
    shot("lessons-" + QString(QTest::currentDataTag()).replace(' ', '-').remove(','));
  }

  // The lessons come from a plain FakeServer behind a HoldingProxy, which holds requests for the
  // lessons path until release. The base URL points at the proxy, while the pictures still come
  // from the HTTPS server's pictureBase.
  void aRebuildAsksAgainAndShowsLoadingUntilTheAnswer() {
    // Lesson answers are held until the test lets them through; pictures come over HTTPS.
    FakeServer plain;
    QVERIFY(plain.start());
    scriptSchool(plain);
    plain.script(kLessonsPath, ScriptedAnswer::json(lessonsJson(threeLessons(pictureBase()))));
    HoldingProxy proxy(plain.serverPort(), kLessonsPath);
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    qputenv("BRENVALE_BASE_URL", proxy.baseUrl().toUtf8());
    STEP(showHome(QSize(1000, 700)));
    SubjectContentPageState::open("Physics", 3, std::make_unique<StudentService>());
    QTRY_VERIFY(screen().findVisible("lessonsLoading"));
    // The first request has reached the proxy and is held, so the loading look stays until
    // release.
    QTRY_COMPARE(proxy.held(), 1);
    proxy.release();
    QTRY_VERIFY(screen().findVisible("lessonHeader_0"));
    settle();
    QVERIFY(screen().click("lessonHeader_0"));
    QTRY_VERIFY(screen().findVisible("watchButton_0"));

    // Changing the language rebuilds the page. It shows loading instead of the list and asks
    // again, which the held count of 1 confirms.
    kit::Registry::instance().find<MyLocalController>()->changeLocale("ar");
    QTRY_VERIFY(screen().findVisible("lessonsLoading"));
    QVERIFY(!screen().findVisible("lessonList"));
    QTRY_COMPARE(proxy.held(), 1);
    QVERIFY(screen().findVisible("lessonsLoading"));
    proxy.release();
    QTRY_VERIFY(screen().findVisible("lessonHeader_0"));
    QVERIFY(!screen().findVisible("lessonsLoading"));
    // A new list: every card collapsed again, in the new language.
    QVERIFY(!screen().find("watchButton_0"));
    QCOMPARE(screen().text("lessonSubtitle_0"), QString::fromUtf8("المعلم Dr. Hannah Weiss\n00:03"));
    // The size is cast to int because QCOMPARE needs both sides to have the same type. The count
    // of 2 means one request per build.
    QCOMPARE(int(requestsTo(plain, kLessonsPath).size()), 2);

    // Changing the theme also rebuilds the page and asks a third time.
    kit::Registry::instance().find<ThemeController>()->saveThemeToPrefs(true);
    QTRY_VERIFY(screen().findVisible("lessonsLoading"));
    QTRY_COMPARE(proxy.held(), 1);
    proxy.release();
    QTRY_VERIFY(screen().findVisible("lessonHeader_0"));
    QCOMPARE(int(requestsTo(plain, kLessonsPath).size()), 3);
  }

  // Not a check: the looks to be seen (LESSONS_SHOTS=folder).
  void screenshots_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    QTest::newRow("wide-en-light") << QSize(1280, 720) << "en" << false;
    QTest::newRow("wide-ar-dark") << QSize(1280, 720) << "ar" << true;
    QTest::newRow("narrow-ar-light") << QSize(420, 800) << "ar" << false;
    QTest::newRow("narrow-en-dark") << QSize(420, 800) << "en" << true;
  }
  void screenshots() {
    // Without LESSONS_SHOTS, shot writes nothing, so the whole run is skipped.
    if (qEnvironmentVariable("LESSONS_SHOTS").isEmpty()) QSKIP("set LESSONS_SHOTS to a folder to take them");
    QFETCH(QSize, size);
    QFETCH(QString, language);
    QFETCH(bool, dark);
    STEP(showHome(size));
    kit::Registry::instance().find<MyLocalController>()->changeLocale(language);
    kit::Registry::instance().find<ThemeController>()->saveThemeToPrefs(dark);
    // Arabic rows open the subject under an Arabic name, which shows in the page title.
    SubjectContentPageState::open(language == "ar" ? QString::fromUtf8("الفيزياء") : "Physics", 3,
                                  std::make_unique<StudentService>());
    QTRY_VERIFY(screen().findVisible("lessonHeader_2"));
    settle();
    // Waits for the first picture to finish loading so the shot includes it.
    QTRY_COMPARE(screen().findVisible("lessonPicture_0")->property("status").toInt(), 1);
    QTest::qWait(300);  // the theme's colour change
    shot(QStringLiteral("lessons-%1-collapsed").arg(QTest::currentDataTag()));
    QVERIFY(screen().click("lessonHeader_0"));
    QTRY_VERIFY(screen().findVisible("watchButton_0"));
    // Moves keyboard focus once before the expanded shot is taken.
    QTest::keyClick(screen().window(), Qt::Key_Tab);
    shot(QStringLiteral("lessons-%1-expanded").arg(QTest::currentDataTag()));
    QVERIFY(screen().click("watchButton_0"));
    QTRY_VERIFY(screen().findVisible("VideoDetailPage"));
    // Waits for the video page's slide animation to stop so the shot is not taken mid-slide.
    QObject* slide = screen().findVisible("VideoDetailPage")->findChild<QObject*>("slideAnimation");
    QTRY_VERIFY(!slide->property("running").toBool());
    shot(QStringLiteral("video-%1").arg(QTest::currentDataTag()));
  }
};

// QTEST_MAIN rather than the GUI-less form, because the QML window needs a GUI application object.
QTEST_MAIN(LessonsScreenTest)
#include "tst_screen.moc"
