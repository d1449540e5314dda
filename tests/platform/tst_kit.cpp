// The kit without a window: registry rules, route-bound release through the navigator,
// translations and the snack bar queue.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "kit/failure.h"
#include "kit/navigator.h"
#include "kit/registry.h"
#include "kit/snack_bars.h"
#include "kit/translations.h"

namespace {
// Counts what happens to instances of a controller type.
struct Events {
  int inits = 0;
  int closes = 0;
  int destroyed = 0;
};

template <int N>
class Probe : public kit::Controller {
public:
  explicit Probe(Events* events, bool failInit = false) : m_events(events), m_fail(failInit) {}
  ~Probe() override { ++m_events->destroyed; }
  void onInit() override {
    ++m_events->inits;
    if (m_fail) throw kit::TypeError(QStringLiteral("type 'String' is not a subtype of type 'bool?' in type cast"));
  }
  void onClose() override { ++m_events->closes; }

private:
  Events* m_events;
  bool m_fail;
};
using A = Probe<1>;
using B = Probe<2>;
}  // namespace

class KitTest : public QObject {
  Q_OBJECT
  kit::Registry& registry = kit::Registry::instance();
  kit::Navigator& nav = kit::Navigator::instance();
  // Outlives every probe: one a test leaves registered is destroyed by the next reset.
  Events events;

  // A view whose next "page" registers a controller while it is made, the way a screen does in
  // QML; a queued view makes it after the push has returned.
  template <class T>
  void registerWhileBuilding(std::function<T*()> make, Qt::ConnectionType type = Qt::DirectConnection) {
    QObject::connect(
        &nav, &kit::Navigator::pushRequested, this,
        [this, make](int routeId, const QUrl&, const QVariantMap&, int, bool) {
          nav.buildPage(quint64(routeId), [make]() -> QObject* {
            kit::Registry::instance().put(make());
            return nullptr;
          });
        },
        Qt::ConnectionType(type | Qt::SingleShotConnection));
  }

private Q_SLOTS:
  void init() {
    registry.reset();
    nav.reset();
    events = {};
    nav.setRoutes({{"/", QUrl("qrc:/a.qml"), kit::Navigator::Fade},
                   {"/profileView", QUrl("qrc:/b.qml"), kit::Navigator::Fade},
                   {"/homePageView", QUrl("qrc:/c.qml"), kit::Navigator::SlideDown}});
  }
  // What a test left registered or released goes now, before the next test counts.
  void cleanup() {
    registry.reset();
    nav.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void putKeepsTheFirstInstance() {
    auto* first = new A(&events);
    QCOMPARE(registry.put(first), first);
    auto* second = new A(&events);
    QCOMPARE(registry.put(second), first);
    QCOMPARE(events.inits, 1);      // the discarded one is never initialised
    QCOMPARE(events.destroyed, 1);  // ... and is deleted
    QCOMPARE(registry.find<A>(), first);
    QVERIFY(!registry.find<B>());
  }

  void failingHookFailsThePutAndRegistersNothing() {
    QString failure;
    try {
      registry.put(new A(&events, true));
    } catch (...) {
      failure = kit::printedForm(std::current_exception());
    }
    QCOMPARE(failure, QStringLiteral("type 'String' is not a subtype of type 'bool?' in type cast"));
    QVERIFY(!registry.find<A>());
    QCOMPARE(events.destroyed, 1);
  }

  void controllersWithoutARouteOutliveNavigation() {
    auto* app = registry.put(new A(&events));
    nav.toNamed("/");
    nav.offAllNamed("/homePageView");
    nav.toNamed("/profileView");
    nav.back();
    QCOMPARE(registry.find<A>(), app);
    QCOMPARE(events.closes, 0);
  }

  void routeControllerIsReleasedWhenItsRouteIsPopped() {
    nav.toNamed("/");
    registerWhileBuilding<B>([&] { return new B(&events); });
    nav.toNamed("/profileView");
    auto* first = registry.find<B>();
    QVERIFY(first);
    // Later builds of the same route get the registered instance.
    QCOMPARE(registry.put(new B(&events)), first);
    nav.back();
    QCOMPARE(events.closes, 1);
    QVERIFY(!registry.find<B>());
    QTRY_COMPARE(events.destroyed, 2);  // the discarded one and, later, the released one
    // The next visit registers and initialises a fresh controller.
    registerWhileBuilding<B>([&] { return new B(&events); });
    nav.toNamed("/profileView");
    QVERIFY(registry.find<B>());
    QCOMPARE(events.inits, 2);
  }

  void aPageMadeAfterThePushReturnedBelongsToItsRoute() {
    nav.toNamed("/");
    registerWhileBuilding<B>([&] { return new B(&events); }, Qt::QueuedConnection);
    nav.toNamed("/profileView");
    QVERIFY(!registry.find<B>());
    QTRY_VERIFY(registry.find<B>());
    // Registered outside any page: lives on.
    auto* app = registry.put(new A(&events));
    nav.back();
    QCOMPARE(events.closes, 1);
    QVERIFY(!registry.find<B>());
    QCOMPARE(registry.find<A>(), app);
  }

  void replacingTheStackReleasesEveryRouteAndAllowsAFreshInstance() {
    registerWhileBuilding<B>([&] { return new B(&events); });
    nav.toNamed("/profileView");
    auto* old = registry.find<B>();
    // The new route registers the same type while the old one is being released: it gets a
    // fresh instance, and the old one is still closed.
    registerWhileBuilding<B>([&] { return new B(&events); });
    nav.offAllNamed("/profileView");
    auto* fresh = registry.find<B>();
    QVERIFY(fresh);
    QVERIFY(fresh != old);
    QCOMPARE(events.inits, 2);
    QCOMPARE(events.closes, 1);
    QCOMPARE(nav.stackNames(), QStringList{"/profileView"});
  }

  void navigatorStackAndArguments() {
    nav.toNamed("/");
    QCOMPARE(nav.arguments(), QVariant());
    nav.offAllNamed("/homePageView", QVariant::fromValue(42));
    QCOMPARE(nav.currentRoute(), QStringLiteral("/homePageView"));
    QCOMPARE(nav.arguments().toInt(), 42);
    nav.to(QUrl("qrc:/page.qml"), {{"studentId", 5}});
    QCOMPARE(nav.depth(), 2);
    QCOMPARE(nav.currentRoute(), QString());
    nav.back();
    QCOMPARE(nav.currentRoute(), QStringLiteral("/homePageView"));
    nav.back();  // the last route stays
    QCOMPARE(nav.depth(), 1);
    nav.toNamed("/nowhere");
    QCOMPARE(nav.depth(), 1);
  }

  void translations_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en") << "en" << "hello" << "Hello";
    QTest::newRow("ar") << "ar" << "hello" << "مرحبا";
    QTest::newRow("missing key en") << "en" << "nope" << "nope";
    QTest::newRow("missing key ar") << "ar" << "only_en" << "only_en";  // no fallback language
    QTest::newRow("unknown language") << "fr" << "hello" << "hello";
  }
  void translations() {
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    auto& t = kit::Translations::instance();
    t.reset();
    t.install({{"en", {{"hello", "Hello"}, {"only_en", "Only"}}}, {"ar", {{"hello", "مرحبا"}}}}, nullptr);
    t.setLanguage(language);
    QCOMPARE(t.tr(key), expected);
    // QML's qsTr goes through the installed translator.
    QCOMPARE(QCoreApplication::translate("AnyPage", key.toUtf8().constData()), expected);
  }

  void parametersAreFilledInOrder_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << "You have @count new notifications" << "0" << "You have 0 new notifications";
    QTest::newRow("three ar") << "لديك @count رسائل جديدة" << "3" << "لديك 3 رسائل جديدة";
    QTest::newRow("every occurrence") << "@count of @count" << "2" << "2 of 2";
    QTest::newRow("no placeholder") << "No messages" << "3" << "No messages";
  }
  void parametersAreFilledInOrder() {
    QFETCH(QString, text);
    QFETCH(QString, count);
    QFETCH(QString, expected);
    QCOMPARE(kit::Translations::fill(text, kit::Parameters{{"count", count}}), expected);
  }

  void rightToLeftLanguages_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("rtl");
    for (const char* l : {"ar", "fa", "he", "ps", "ur"}) QTest::newRow(l) << l << true;
    for (const char* l : {"en", "fr", ""}) QTest::newRow(l) << l << false;
  }
  void rightToLeftLanguages() {
    QFETCH(QString, language);
    QFETCH(bool, rtl);
    QCOMPARE(kit::Translations::isRightToLeft(language), rtl);
  }

  void snackBarsShowOneAfterAnother() {
    auto& bars = kit::SnackBars::instance();
    bars.reset();
    QCOMPARE(bars.durationMs(), 3000);  // what the product shows each bar for
    constexpr int shortened = 200;
    bars.setDurationMs(shortened);
    QElapsedTimer clock;
    clock.start();
    bars.show("Login Success", "Welcome Lina");
    bars.show("Login Failed", "Exception: no", QColor(Qt::red), QColor(Qt::white));
    QVERIFY(bars.showing());
    QCOMPARE(bars.title(), QStringLiteral("Login Success"));
    QCOMPARE(bars.backgroundColor(), kit::SnackBars::defaultBackground());
    QCOMPARE(qRound(bars.backgroundColor().alphaF() * 100), 20);
    QCOMPARE(bars.textColor(), QColor(Qt::black));
    QCOMPARE(bars.pending(), 1);
    QSignalSpy changed(&bars, &kit::SnackBars::currentChanged);
    QVERIFY(changed.wait());
    // The first stayed its whole time (a coarse timer may end up to 5 % early).
    QVERIFY2(clock.elapsed() >= shortened * 95 / 100, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(bars.title(), QStringLiteral("Login Failed"));
    QCOMPARE(bars.message(), QStringLiteral("Exception: no"));
    QCOMPARE(bars.backgroundColor(), QColor(Qt::red));
    QCOMPARE(bars.textColor(), QColor(Qt::white));
    QCOMPARE(bars.pending(), 0);
    // After the last one nothing shows.
    QVERIFY(changed.wait());
    QVERIFY(!bars.showing());
    QCOMPARE(bars.title(), QString());
    bars.reset();
    QCOMPARE(bars.durationMs(), 3000);
  }
};

QTEST_GUILESS_MAIN(KitTest)
#include "tst_kit.moc"
