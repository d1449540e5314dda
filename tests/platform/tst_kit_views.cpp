// The kit's QML side offscreen: the navigator's StackView (route transitions, route-bound
// controllers released once their page is gone), the snack bar host, Tappable (mouse, Enter,
// space, focus ring, name) and LoopingAnimation (own size, or scaled to the size asked).
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include "kit/binding.h"
#include "kit/navigator.h"
#include "kit/registry.h"
#include "kit/snack_bars.h"

// Pulls in the kit's QML plugin so the engine can resolve the kit module that the root and probe
// components import; without it, creating those components in init and in the tests would fail.
Q_IMPORT_QML_PLUGIN(Brenvale_KitPlugin)

namespace {
// Counters shared by every PageController. g_alive rises on construction and falls on destruction,
// so it reads zero once every instance is deleted. init resets g_inits and g_closes but never
// g_alive, so a controller left alive by one test would still be counted in the next.
int g_inits = 0, g_closes = 0, g_alive = 0;
class PageController : public kit::Controller {
public:
  PageController() { ++g_alive; }
  ~PageController() override { --g_alive; }
  void onInit() override { ++g_inits; }
  void onClose() override { ++g_closes; }
};
}  // namespace

// What a screen's C++ state does when its page is built: register its controller.
class Helper : public QObject {
  Q_OBJECT
public:
  // Called from Profile.qml's property binding while that page is built. As the registry tests
  // show, put keeps a type's first instance and deletes a later one, so the page gets whatever
  // controller is registered at that moment.
  Q_INVOKABLE QObject* registerController() { return kit::Registry::instance().put(new PageController); }
};

// Each test gets a fresh engine, root and window from init, which cleanup deletes again. Helper
// and the temporary folder live for the whole run, and the navigator is the process-wide instance.
class KitViewsTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  QQmlEngine* m_engine = nullptr;
  QQuickWindow* m_window = nullptr;
  QQuickItem* m_root = nullptr;
  Helper m_helper;
  kit::Navigator& nav = kit::Navigator::instance();

  // The pages live in the temporary folder. Each one gets the imports it needs, including the Test
  // module where Helper is registered, and the returned file URL goes into the route table.
  QUrl writePage(const QString& name, const QString& body) {
    QFile f(m_dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(("import QtQuick\nimport QtQuick.Controls\nimport Test\n" + body).toUtf8());
    return QUrl::fromLocalFile(f.fileName());
  }
  // Pages of a StackView are its visual children only, so the search follows child items.
  static QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
      if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
  }
  // Searches only below the root built in init. The probes in the Tappable and animation tests
  // hang off the window's content item instead, so those tests call findItem on the probe.
  QQuickItem* find(const QString& name) { return findItem(m_root, name); }

private Q_SLOTS:
  void initTestCase() {
    kit::Binding::selectStyle();
    // Makes m_helper the Test module's Helper singleton, which Profile.qml calls. It is registered
    // once for the run, not per test.
    qmlRegisterSingletonInstance("Test", 1, 0, "Helper", &m_helper);
  }
  void init() {
    kit::Registry::instance().reset();
    nav.reset();
    g_inits = g_closes = 0;
    // Start and Home are plain rectangles. Profile registers a PageController while it is being
    // built, which binds that controller to the /profileView route.
    nav.setRoutes({{"/", writePage("Start.qml", "Rectangle { objectName: 'start'; color: 'white' }"), kit::Navigator::Fade},
                   {"/profileView",
                    writePage("Profile.qml", "Rectangle { objectName: 'profile'; property QtObject controller: Helper.registerController() }"),
                    kit::Navigator::Fade},
                   {"/homePageView", writePage("Home.qml", "Rectangle { objectName: 'home'; color: 'blue' }"),
                    kit::Navigator::SlideDown}});
    m_engine = new QQmlEngine;
    // qrc:/qt/qml is the resource prefix where Qt 6 places QML modules built with
    // qt_add_qml_module.
    m_engine->addImportPath("qrc:/qt/qml");
    QQmlComponent component(m_engine);
    // The root holds the NavigatorView, which shows the navigator's stack, and the SnackBarHost,
    // whose bar item is looked up by name later.
    component.setData("import QtQuick\nimport Brenvale.Kit\nItem { width: 400; height: 300\n"
                      " NavigatorView { objectName: 'nav'; anchors.fill: parent }\n SnackBarHost {} }",
                      QUrl("qrc:/test/Root.qml"));
    m_root = qobject_cast<QQuickItem*>(component.create());
    QVERIFY2(m_root, qPrintable(component.errorString()));
    m_window = new QQuickWindow;
    m_window->resize(400, 300);
    // The root is parented to the window's content item, not owned by the window, so cleanup
    // deletes it explicitly and before the window.
    m_root->setParentItem(m_window->contentItem());
    m_window->show();
  }
  void cleanup() {
    // Items go first, then the window, then the engine their context belongs to. The snack bar
    // queue is reset so a bar still showing cannot leak into the next test.
    delete m_root;
    delete m_window;
    delete m_engine;
    kit::SnackBars::instance().reset();
  }

  void namedRoutesFadeAndSlideDown() {
    nav.toNamed("/");
    QTRY_VERIFY(find("start"));
    nav.offAllNamed("/homePageView");
    QQuickItem* home = find("home");
    QVERIFY(home);
    // The home route comes down from one full height above into place.
    QVERIFY(home->y() < 0);
    QTRY_COMPARE(home->y(), 0.0);
    // offAllNamed replaced the whole stack, so the start page disappears once its transition is
    // over.
    QTRY_VERIFY(!find("start"));  // replaced: the old page is gone
    nav.toNamed("/");
    QQuickItem* start = find("start");
    // A Fade route enters below full opacity and animates up to 1.
    QVERIFY(start && start->opacity() < 1.0);
    QTRY_COMPARE(start->opacity(), 1.0);
  }

  void routeControllerLivesAsLongAsItsPage() {
    nav.toNamed("/");
    nav.toNamed("/profileView");
    QQuickItem* profile = find("profile");
    QVERIFY(profile);
    QObject* first = profile->property("controller").value<QObject*>();
    QVERIFY(first);
    QCOMPARE(g_inits, 1);
    nav.back();
    // Going back closes and unregisters the controller at once.
    QCOMPARE(g_closes, 1);
    QVERIFY(!kit::Registry::instance().find<PageController>());
    // Deleted only once the page has left the screen.
    QTRY_COMPARE(g_alive, 0);
    nav.toNamed("/profileView");
    QTRY_VERIFY(find("profile"));
    // The second visit builds a new page and registers a fresh controller: two inits in total, but
    // only one alive because the first was deleted.
    QCOMPARE(g_inits, 2);
    QCOMPARE(g_alive, 1);
  }

  void snackBarShowsAtTheTopWithTitleAndMessage() {
    QQuickItem* bar = find("snackBar");
    QVERIFY(bar);
    QVERIFY(!bar->isVisible());
    kit::SnackBars::instance().show("Login Success", "Welcome Lina");
    QTRY_VERIFY(bar->isVisible());
    // Checks that the bar sits at the top of the 300-high view, not the bottom.
    QVERIFY(bar->y() < 20);
    QCOMPARE(find("snackBarTitle")->property("text").toString(), QStringLiteral("Login Success"));
    QCOMPARE(find("snackBarMessage")->property("text").toString(), QStringLiteral("Welcome Lina"));
    QCOMPARE(find("snackBarTitle")->property("font").value<QFont>().weight(), QFont::Bold);
    QVERIFY(find("snackBarMessage")->property("font").value<QFont>().weight() < QFont::Normal);
  }

  void tappableActsOnClickEnterAndSpaceAndShowsItsFocus() {
    QQmlComponent component(m_engine);
    component.setData("import QtQuick\nimport Brenvale.Kit\nItem { width: 300; height: 200\n"
                      " property int taps: 0\n"
                      " Tappable { objectName: 'first'; text: 'First'; width: 100; height: 40 }\n"
                      " Tappable { objectName: 'second'; text: 'Second'; y: 60; width: 100; height: 40;"
                      " onClicked: parent.taps += 1 } }",
                      QUrl("qrc:/test/Taps.qml"));
    std::unique_ptr<QQuickItem> probe(qobject_cast<QQuickItem*>(component.create()));
    QVERIFY2(probe, qPrintable(component.errorString()));
    probe->setParentItem(m_window->contentItem());
    QQuickItem* second = findItem(probe.get(), "second");
    // Accessible.name is an attached property, so it is read through QQmlProperty with the item's
    // own context. It is expected to equal the text.
    QCOMPARE(QQmlProperty::read(second, "Accessible.name", qmlContext(second)).toString(), QStringLiteral("Second"));
    // (50, 20) is the centre of the 100 x 40 second Tappable, mapped into scene coordinates for
    // the window.
    QTest::mouseClick(m_window, Qt::LeftButton, {}, second->mapToScene({50, 20}).toPoint());
    QTRY_COMPARE(probe->property("taps").toInt(), 1);
    // Tab goes from the first to the second; the ring shows only for keyboard focus.
    findItem(probe.get(), "first")->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(findItem(probe.get(), "first_focusRing")->isVisible());
    QTest::keyClick(m_window, Qt::Key_Tab);
    QTRY_VERIFY(second->hasActiveFocus());
    QVERIFY(findItem(probe.get(), "second_focusRing")->isVisible());
    QVERIFY(!findItem(probe.get(), "first_focusRing")->isVisible());
    QTest::keyClick(m_window, Qt::Key_Space);
    QTRY_COMPARE(probe->property("taps").toInt(), 2);
    QTest::keyClick(m_window, Qt::Key_Return);
    QTest::keyClick(m_window, Qt::Key_Enter);
    // Return and Enter each count as one tap, taking the count from 2 to 4.
    QTRY_COMPARE(probe->property("taps").toInt(), 4);
  }

  void loopingAnimationDrawsAtItsOwnSizeOrTheSizeAsked() {
    QFile file(m_dir.filePath("square.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A minimal Lottie-style document with an 80 x 40 canvas and no layers: enough to give the
    // player a size without drawing anything.
    file.write(R"({"v":"5.7.4","fr":30,"ip":0,"op":30,"w":80,"h":40,"layers":[]})");
    file.close();
    QQmlComponent component(m_engine);
    component.setData(("import QtQuick\nimport Brenvale.Kit\nItem {\n"
                       " LoopingAnimation { objectName: 'own'; source: '" + QUrl::fromLocalFile(file.fileName()).toString() +
                       "' }\n LoopingAnimation { objectName: 'asked'; y: 100; width: 200; height: 200; source: '" +
                       QUrl::fromLocalFile(file.fileName()).toString() + "' } }")
                          .toUtf8(),
                      QUrl("qrc:/test/Animations.qml"));
    std::unique_ptr<QQuickItem> probe(qobject_cast<QQuickItem*>(component.create()));
    QVERIFY2(probe, qPrintable(component.errorString()));
    probe->setParentItem(m_window->contentItem());
    QQuickItem* own = findItem(probe.get(), "own");
    // With no width or height given, the item takes the canvas size.
    QCOMPARE(own->width(), 80.0);
    QCOMPARE(own->height(), 40.0);
    // Asked for 200 x 200: the 80 x 40 canvas scaled to fit (200 x 100), centred.
    QQuickItem* player = findItem(probe.get(), "asked_player");
    QVERIFY(player);
    const QRectF drawn = player->mapRectToItem(findItem(probe.get(), "asked"), QRectF(0, 0, 80, 40));
    // Scale is min(200 / 80, 200 / 40) = 2.5, so the drawn size is 200 x 100. Centring it
    // vertically puts it (200 - 100) / 2 = 50 from the top.
    QCOMPARE(drawn, QRectF(0, 50, 200, 100));
  }
};

// Not the GUI-less main: a window is shown and receives mouse and key events.
QTEST_MAIN(KitViewsTest)
#include "tst_kit_views.moc"
