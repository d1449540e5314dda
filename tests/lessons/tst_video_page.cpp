// The lesson video screen as a user sees it, opened by a lessons card's watch button: the texts,
// the sizes that follow the window, the rounded video area and the shadowed description box,
// the slide from the right (not mirrored in Arabic) and a pop while it still runs.
#include <QEasingCurve>
#include <QtTest>

#include "lessons_screen.h"

using namespace home_test;
using namespace lessons_test;

// Positions pass through float matrices: equal to a hundredth of a pixel.
#define QCOMPARE_CLOSE(actual, expected)                                                              \
  QVERIFY2(qAbs(qreal(actual) - qreal(expected)) < 0.01,                                              \
           qPrintable(QStringLiteral("%1 is %2, not %3").arg(#actual).arg(actual).arg(expected)))

class VideoPageTest : public QObject, LessonsScreens {
  Q_OBJECT

  // The lessons of "Physics" on top of the home screen, in language, its first card shown.
  void showLessons(QSize size, const QString& language = "en") {
    STEP(showHome(size, language));
    STEP(openLessons());
    QTRY_VERIFY(screen().findVisible("lessonHeader_0"));
  }
  // Presses the watch button of the lesson at index, as the card does; gives the new page.
  QQuickItem* watch(int index) {
    QObject* state = screen().findVisible("SubjectContentPage")->property("state").value<QObject*>();
    QMetaObject::invokeMethod(state, "watch", Q_ARG(int, index));
    return screen().find("VideoDetailPage");
  }
  QQuickItem* watchAndSettle(int index) {
    QQuickItem* page = watch(index);
    if (!page) return nullptr;
    QObject* slide = page->findChild<QObject*>("slideAnimation");
    if (!QTest::qWaitFor([&] { return !slide->property("running").toBool(); }, 5000)) return nullptr;
    settle();
    return page;
  }
  qreal translation() const {
    return screen().find("VideoDetailPage")->findChild<QObject*>("slideTranslate")->property("x").toReal();
  }
  QColor pixelAt(QQuickItem* item, QPointF at) const {
    const QPointF p = item->mapToScene(at);
    return screen().run.pixel(int(p.x()), int(p.y()));
  }

private Q_SLOTS:
  void initTestCase() { startServer(); }
  void init() {
    QList<LessonSpec> lessons = threeLessons(pictureBase());
    lessons[1].description = QStringLiteral("Kinetic and potential energy, work done and the conservation of energy.");
    lessons[1].teacher = QStringLiteral("Mr. Daniel Okafor");
    scriptAnswers(lessons);
  }
  void cleanup() { closeScreen(); }

  void showsTheLessonWithItsTitleTwice_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("teacher");
    QTest::addColumn<QString>("date");
    QTest::newRow("en") << "en" << "By: Mr. Daniel Okafor" << "Date: 2026-09-02";
    QTest::newRow("ar") << "ar" << QString::fromUtf8("بواسطة: Mr. Daniel Okafor")
                        << QString::fromUtf8("التاريخ: 2026-09-02");
  }
  void showsTheLessonWithItsTitleTwice() {
    QFETCH(QString, language);
    QFETCH(QString, teacher);
    QFETCH(QString, date);
    STEP(showLessons(QSize(1280, 720), language));
    QVERIFY(watchAndSettle(1));
    QCOMPARE(screen().text("videoDetailAppBarTitle"), "Energy and work");
    QCOMPARE(screen().text("videoDetailTitle"), "Energy and work");
    QCOMPARE(screen().text("videoDetailTeacher"), teacher);
    QCOMPARE(screen().text("videoDetailDate"), date);
    QCOMPARE(screen().text("videoDetailDescription"),
             "Kinetic and potential energy, work done and the conservation of energy.");
    QCOMPARE(screen().findVisible("platformVideoPlayer")->property("videoUrl").toString(),
             "https://127.0.0.1:9/videos/2.mp4");
    // The app bar is flat, on the secondary colour.
    QCOMPARE(screen().findVisible("videoDetailAppBarBackground")->property("color").value<QColor>(), QColor(0xFF3D5EC3));
    shot("video-" + language);
  }

  void sizesFollowTheWindow_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape 16:9") << QSize(1280, 720);
    QTest::newRow("narrow portrait") << QSize(500, 900);
  }
  void sizesFollowTheWindow() {
    QFETCH(QSize, size);
    const bool landscape = size.width() > size.height();
    STEP(showLessons(size));
    QQuickItem* page = watchAndSettle(1);
    QVERIFY(page);
    auto check = [&](QSize s) {
      const qreal shortSide = qMin(s.width(), s.height()), longSide = qMax(s.width(), s.height());
      QQuickItem* content = screen().findVisible("videoDetailContent");
      QQuickItem* area = screen().findVisible("videoArea");
      QQuickItem* pageContent = page->property("contentItem").value<QQuickItem*>();
      const QPointF at = content->mapToItem(pageContent, QPointF(0, 0));
      QCOMPARE_CLOSE(at.x(), 0.04 * shortSide);
      QCOMPARE_CLOSE(at.y(), 0.04 * shortSide);
      QCOMPARE_CLOSE(content->width(), pageContent->width() - 0.08 * shortSide);
      QCOMPARE_CLOSE(content->height(), pageContent->height() - 0.08 * shortSide);
      QCOMPARE_CLOSE(area->width(), content->width());
      QCOMPARE_CLOSE(area->height(), 0.70 * longSide);
      QCOMPARE_CLOSE(area->property("radius").toReal(), 0.02 * shortSide);
      QCOMPARE_CLOSE(screen().findVisible("teacherIcon")->width(), 0.04 * shortSide);
      QCOMPARE_CLOSE(screen().findVisible("dateIcon")->width(), 0.04 * shortSide);
      QCOMPARE_CLOSE(screen().findVisible("descriptionBox")->property("radius").toReal(), 0.02 * shortSide);
      QQuickItem* description = screen().findVisible("videoDetailDescription");
      QCOMPARE(description->property("font").value<QFont>().pixelSize(), qRound(0.04 * shortSide));
      QCOMPARE_CLOSE(description->x(), 0.04 * shortSide);
      // The title comes after a space of 2 % of the longer side.
      QQuickItem* title = screen().findVisible("videoDetailTitle");
      QCOMPARE_CLOSE(title->mapToItem(content->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y(),
                     0.02 * longSide);
    };
    check(size);
    QQuickItem* content = screen().findVisible("videoDetailContent");
    QQuickItem* box = screen().findVisible("descriptionBox");
    const qreal boxBottom = box->mapToItem(content, QPointF(0, box->height())).y();
    // In a landscape window the description lies below the fold.
    if (landscape) QVERIFY(boxBottom > content->height());
    if (boxBottom > content->height()) {
      // The keyboard scrolls the description into view.
      QCOMPARE(screen().window()->activeFocusItem(), content);
      QTest::keyClick(screen().window(), Qt::Key_End);
      QTRY_VERIFY(box->mapToItem(content, QPointF(0, box->height())).y() <= content->height());
      QTest::keyClick(screen().window(), Qt::Key_Home);
      QTRY_COMPARE(content->property("contentY").toReal(), 0.0);
    }
    // A resize follows at once; it does not slide again.
    const QSize other(size.height(), size.width());
    screen().resize(other);
    check(other);
    QCOMPARE(translation(), 0.0);
  }

  void roundedCornersClipThePictureAndTheBoxCastsAShadow() {
    STEP(showLessons(QSize(1280, 720)));
    // The software scene graph (offscreen) draws no layer effects; the application never uses it.
    if (screen().window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
      QSKIP("needs the OpenGL scene graph: run in an X server with QT_QPA_PLATFORM=xcb");
    QVERIFY(watchAndSettle(1));
    QQuickItem* area = screen().findVisible("videoArea");
    const qreal radius = area->property("radius").toReal();
    const QColor background = screen().findVisible("VideoDetailPage")
                                  ->findChild<QQuickItem*>("pageBackground")
                                  ->property("color")
                                  .value<QColor>();
    // The player's dark picture fills the top of the area, except where the corners cut it.
    QTRY_VERIFY(pixelAt(area, QPointF(area->width() / 2, radius * 3)).lightness() < 40);
    QVERIFY(pixelAt(area, QPointF(radius, 1)).lightness() < 40);
    QCOMPARE(pixelAt(area, QPointF(1, 1)), background);
    QCOMPARE(pixelAt(area, QPointF(area->width() - 2, 1)), background);

    QTest::keyClick(screen().window(), Qt::Key_End);
    QQuickItem* box = screen().findVisible("descriptionBox");
    QQuickItem* content = screen().findVisible("videoDetailContent");
    QTRY_VERIFY(box->mapToItem(content, QPointF(0, box->height())).y() <= content->height());
    QTRY_COMPARE(content->property("moving").toBool(), false);
    shot("video-description");
    const qreal middle = box->height() / 2;
    const QColor inside = pixelAt(box, QPointF(2, middle));
    const QColor near = pixelAt(box, QPointF(-3, middle));
    const QColor far = pixelAt(box, QPointF(-24, middle));
    QCOMPARE(inside, QColor(Qt::white));
    // A soft shadow: a little darker than the page next to the box, gone a little further out.
    QVERIFY2(near.lightness() < background.lightness() && near.lightness() > background.lightness() - 40,
             qPrintable(near.name()));
    QCOMPARE(far, background);
    // All round, with no offset: the same above and below as at the sides (edges fall between
    // pixels, so within a step or two).
    QVERIFY(qAbs(pixelAt(box, QPointF(box->width() / 2, -3)).lightness() - near.lightness()) <= 2);
    QVERIFY(qAbs(pixelAt(box, QPointF(box->width() / 2, box->height() + 3)).lightness() - near.lightness()) <= 2);
  }

  void theSlideComesFromTheRightInEitherLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
  }
  void theSlideComesFromTheRightInEitherLanguage() {
    QFETCH(QString, language);
    STEP(showLessons(QSize(1000, 700), language));
    QCOMPARE(screen().run.binding->rootItem()->property("mirrored").toBool(), language == "ar");
    QQuickItem* page = watch(1);
    QVERIFY(page);
    QObject* slide = page->findChild<QObject*>("slideAnimation");
    QVERIFY(slide->property("running").toBool());
    QCOMPARE(slide->property("duration").toInt(), 1000);
    const QEasingCurve curve = slide->property("easing").value<QEasingCurve>();
    QCOMPARE(curve.type(), QEasingCurve::BezierSpline);
    QCOMPARE(curve.toCubicSpline(), (QList<QPointF>{{0.42, 0}, {0.58, 1}, {1, 1}}));
    // One content width to the right at the start, then to the right of its place all along.
    QQuickItem* content = screen().find("videoDetailContent");
    QCOMPARE(translation(), content->width());
    QQuickItem* title = screen().find("videoDetailTitle");
    const qreal restingX = title->mapToScene({0, 0}).x() - translation();
    bool sawItMoving = false;
    while (slide->property("running").toBool()) {
      const qreal x = translation();
      QVERIFY(x >= 0);
      if (x > 0 && x < content->width()) {
        sawItMoving = true;
        QCOMPARE_CLOSE(title->mapToScene({0, 0}).x() - restingX, x);
      }
      QTest::qWait(50);
    }
    QVERIFY(sawItMoving);
    QCOMPARE(translation(), 0.0);
    QCOMPARE_CLOSE(title->mapToScene({0, 0}).x(), restingX);
    // Later builds do not slide again.
    kit::Registry::instance().find<ThemeController>()->saveThemeToPrefs(true);
    QCoreApplication::processEvents();
    QVERIFY(!slide->property("running").toBool());
    QCOMPARE(translation(), 0.0);
  }

  // The page reads right to left in Arabic, but the playback controls and the position bar follow
  // the direction of time: previous, play, next from left to right, the bar filling from the left.
  void playbackControlsStayLeftToRightInArabic_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
  }
  void playbackControlsStayLeftToRightInArabic() {
    QFETCH(QString, language);
    STEP(showLessons(QSize(1000, 700), language));
    QVERIFY(watchAndSettle(1));
    QQuickItem* title = screen().find("videoDetailTitle");
    QCOMPARE(title->property("effectiveHorizontalAlignment").toInt(),
             int(language == "ar" ? Qt::AlignRight : Qt::AlignLeft));
    auto left = [&](const char* name) {
      QQuickItem* item = screen().find(name);
      return item ? item->mapToScene(QPointF(0, 0)).x() : -1;
    };
    QVERIFY(left("previousButton") >= 0);
    QVERIFY(left("previousButton") < left("playPauseButton"));
    QVERIFY(left("playPauseButton") < left("nextButton"));
    QVERIFY(left("nextButton") < left("fullScreenButton"));
    QCOMPARE(screen().find("positionSlider")->property("mirrored").toBool(), false);
    for (const char* icon : {"icon_skip_previous", "icon_skip_next", "icon_play_arrow"})
      QCOMPARE(screen().find(icon)->property("turned").toBool(), false);
  }

  void theBackArrowReturnsToTheLessons_data() {
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("pointer") << false;
    QTest::newRow("keyboard") << true;
  }
  void theBackArrowReturnsToTheLessons() {
    QFETCH(bool, keyboard);
    STEP(showLessons(QSize(1000, 700)));
    QVERIFY(watchAndSettle(2));
    if (keyboard) {
      bool reached = false;
      for (int i = 0; i < 12 && !reached; ++i) {
        QTest::keyClick(screen().window(), Qt::Key_Tab);
        QQuickItem* focused = screen().window()->activeFocusItem();
        reached = focused && focused->objectName() == "backButton" && focused->isVisible();
      }
      QVERIFY(reached);
      QTest::keyClick(screen().window(), Qt::Key_Return);
    } else {
      QVERIFY(screen().click("backButton"));
    }
    QTRY_VERIFY(!screen().find("VideoDetailPage"));
    QVERIFY(screen().findVisible("SubjectContentPage"));
    QCOMPARE(kit::Navigator::instance().depth(), 2);
  }

  // The video controls lie below the fold of a landscape window: Tab brings each into view.
  void aControlReachedWithTabIsScrolledIntoView() {
    STEP(showLessons(QSize(1280, 720)));
    QVERIFY(watchAndSettle(1));
    QQuickItem* content = screen().findVisible("videoDetailContent");
    QQuickItem* inner = content->property("contentItem").value<QQuickItem*>();
    bool reachedBelowTheFold = false;
    for (int i = 0; i < 16; ++i) {
      QTest::keyClick(screen().window(), Qt::Key_Tab);
      QQuickItem* focused = screen().window()->activeFocusItem();
      if (!focused || !inner->isAncestorOf(focused)) continue;
      const QRectF shown = focused->mapRectToItem(content, QRectF(0, 0, focused->width(), focused->height()));
      QVERIFY2(shown.top() >= -0.5 && shown.bottom() <= content->height() + 0.5, qPrintable(focused->objectName()));
      reachedBelowTheFold = reachedBelowTheFold || content->property("contentY").toReal() > 0;
    }
    QVERIFY(reachedBelowTheFold);
  }

  void poppingDuringTheSlideStopsAndReleasesIt() {
    STEP(showLessons(QSize(1000, 700)));
    QQuickItem* shown = watch(0);
    QVERIFY(shown);
    QPointer<QQuickItem> page = shown;
    QPointer<QObject> slide = page->findChild<QObject*>("slideAnimation");
    QVERIFY(slide->property("running").toBool());
    // Any warning from here on (a binding on a page that is going, a dead animation) fails.
    QTest::failOnWarning(QRegularExpression(".*"));
    QTest::qWait(200);
    QVERIFY(slide->property("running").toBool());
    kit::Navigator::instance().back();
    QTRY_VERIFY(!page);
    QVERIFY(!slide);
    QTRY_VERIFY(screen().findVisible("lessonHeader_0"));
    settle();
    // The lessons work on: the same card opens its lesson again.
    QVERIFY(watchAndSettle(0));
    QCOMPARE(screen().findVisible("VideoDetailPage")->property("lesson").value<Lesson>().lessonId, 1);
  }
};

QTEST_MAIN(VideoPageTest)
#include "tst_video_page.moc"
