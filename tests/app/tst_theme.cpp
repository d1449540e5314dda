// The two themes: every value, and how plain controls show them in the running application
// (page background, app bar, buttons in every state, input fields with their labels, switches),
// switched at run time; and the icons that turn round in right-to-left.
#include <QtTest>

#include "app_run.h"
#include "core/theme/dark_theme.h"
#include "core/theme/light_theme.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "kit/translations.h"

namespace {

// A page of plain controls, as a screen writes them: no styling of its own.
constexpr auto kProbePage = R"(import QtQuick
import QtQuick.Controls
import Brenvale.Kit

Page {
    objectName: "probePage"
    header: ToolBar {
        objectName: "probeBar"
        Label { objectName: "probeTitle"; text: "Profile"; anchors.centerIn: parent }
    }
    Column {
        x: 20; y: 20; spacing: 16
        Button { objectName: "enabledButton"; text: "Go"; hoverEnabled: true }
        Button { objectName: "disabledButton"; text: "Go"; enabled: false }
        Button { objectName: "flatButton"; text: "Go"; flat: true }
        TextField { objectName: "emptyField"; placeholderText: "Personal ID"; width: 240 }
        TextField { objectName: "filledField"; placeholderText: "Name"; text: "Lina"; width: 240 }
        Switch { objectName: "onSwitch"; checked: true }
    }
    Row {
        x: 320; y: 20; spacing: 16
        MaterialIcon { objectName: "arrowIcon"; name: "arrow_forward"; size: 48 }
        MaterialIcon { objectName: "personIcon"; name: "person"; size: 48 }
    }
}
)";

double luminance(const QColor& c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

class ThemeTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home;
  std::unique_ptr<fake::AppRun> m_run;

  QQuickItem* item(const char* name) const { return m_run->item(QString::fromLatin1(name)); }
  QImage grab() const { return m_run->binding->window()->grabWindow(); }
  // The window's pixel at (dx, dy) of the named item.
  QColor pixelAt(const char* name, qreal dx, qreal dy) const {
    QQuickItem* it = item(name);
    if (!it) return {};
    const QPointF p = it->mapToScene({dx, dy});
    const QImage image = grab();
    return image.pixelColor(int(p.x() * image.devicePixelRatio()), int(p.y() * image.devicePixelRatio()));
  }
  // The part of the window the named item covers.
  QImage picture(const char* name) const {
    QQuickItem* it = item(name);
    const QImage image = grab();
    const qreal dpr = image.devicePixelRatio();
    const QRectF r = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
    return image.copy(QRect(int(r.x() * dpr), int(r.y() * dpr), int(r.width() * dpr), int(r.height() * dpr)));
  }
  // How many pixels of two pictures of one size differ clearly.
  static int differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
        n += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 96;
      }
    return n;
  }
  void applyTheme(bool dark) {
    kit::Theme::instance().apply(dark ? darkTheme() : lightTheme(), false);
    QTRY_COMPARE(pixelAt("probePage", 590, 440), dark ? QColor(0xFF003747) : QColor(0xFFFFFFFF));
  }

private Q_SLOTS:
  void initTestCase() {
    QFile probe(m_home.filePath("ProbePage.qml"));
    QVERIFY(probe.open(QIODevice::WriteOnly));
    probe.write(kProbePage);
    probe.close();
    m_run = std::make_unique<fake::AppRun>(m_home.filePath("app"));
    m_run->start();
    QVERIFY2(m_run->waitForRoot(), qPrintable(m_run->lines.join('\n')));
    m_run->binding->window()->resize(600, 500);
    // Past the start screen, whose wait would replace the stack; nobody is signed in.
    kit::Navigator::instance().offAllNamed("/loginView");
    QTRY_VERIFY(item("LoginPage"));
    kit::Navigator::instance().to(QUrl::fromLocalFile(probe.fileName()));
    QTRY_VERIFY(item("probePage"));
    QTRY_VERIFY(!item("navigatorView")->property("busy").toBool());
    QTRY_COMPARE(item("probePage")->opacity(), 1.0);
  }
  void cleanupTestCase() { m_run.reset(); }

  void values_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("dark");
    auto row = [](const char* role, QRgb l, QRgb d) { QTest::newRow(role) << role << QColor::fromRgba(l) << QColor::fromRgba(d); };
    // The roles that no plain control here draws; the page, app bar, button, input and switch
    // colours are checked on screen below.
    row("primary", 0xFF004FF9, 0xFF003747);
    row("onPrimary", 0xFFFFFFFF, 0xFFFFFFFF);
    row("onSecondary", 0xFF000000, 0xFFFFFFFF);
    row("error", 0xFFB00020, 0xFFB00020);
    row("onError", 0xFFFFFFFF, 0xFFFFFFFF);
    row("surface", 0xFF000000, 0xFF003747);
    row("onSurface", 0xFF003747, 0xFFFFFFFF);
    row("background", 0xFFFFFFFF, 0xFF00202E);
    row("onBackground", 0xFF003747, 0xFFFFFFFF);
  }
  void values() {
    QFETCH(QString, role);
    QFETCH(QColor, light);
    QFETCH(QColor, dark);
    auto& theme = kit::Theme::instance();
    theme.apply(lightTheme(), false);
    QCOMPARE(theme.property(role.toLatin1()).value<QColor>(), light);
    theme.apply(darkTheme(), false);
    QCOMPARE(theme.property(role.toLatin1()).value<QColor>(), dark);
  }

  void sharedParts() {
    for (const kit::ThemeData* t : {&lightTheme(), &darkTheme()}) {
      QCOMPARE(t->schemeDark, t->dark);
      QCOMPARE(t->appBarElevation, 0.0);
      QCOMPARE(t->appBarTitleFamily, QStringLiteral("cairo"));
      QCOMPARE(t->inputBorderWidth, 1.0);
      QCOMPARE(t->inputBorderRadius, 4.0);
      QCOMPARE(t->inputLabelGap, 4.0);
    }
    QVERIFY(!lightTheme().dark);
    QVERIFY(darkTheme().dark);
  }

  void textStyles_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("weight");  // 0: not set
    QTest::newRow("displayLarge") << "displayLarge" << 30 << 700;
    QTest::newRow("displayMedium") << "displayMedium" << 15 << 700;
    QTest::newRow("displaySmall") << "displaySmall" << 12 << 0;
    QTest::newRow("titleLarge") << "titleLarge" << 30 << 700;
    QTest::newRow("titleMedium") << "titleMedium" << 20 << 700;
    QTest::newRow("titleSmall") << "titleSmall" << 15 << 0;
    QTest::newRow("bodyLarge") << "bodyLarge" << 30 << 400;
    QTest::newRow("bodyMedium") << "bodyMedium" << 20 << 400;
    QTest::newRow("bodySmall") << "bodySmall" << 15 << 400;
  }
  void textStyles() {
    QFETCH(QString, role);
    QFETCH(int, size);
    QFETCH(int, weight);
    for (const kit::ThemeData* t : {&lightTheme(), &darkTheme()}) {
      kit::Theme::instance().apply(*t, false);
      const auto style = kit::Theme::instance().property(role.toLatin1()).value<kit::TextStyle>();
      QCOMPARE(style.color, QColor(0xFF000000));  // black in the dark theme too
      QCOMPARE(style.font.family(), QStringLiteral("cairo"));
      QCOMPARE(style.font.pixelSize(), size);
      QCOMPARE(style.weightSet, weight != 0);
      if (weight) QCOMPARE(int(style.font.weight()), weight);
    }
  }

  void plainControlsShowTheTheme_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void plainControlsShowTheTheme() {
    QFETCH(bool, dark);
    applyTheme(dark);
    const QColor page = dark ? QColor(0xFF003747) : QColor(0xFFFFFFFF);
    const QColor appBar = dark ? QColor(0xFF1E1E1E) : QColor(0xFFFFFFFF);
    const QColor button(0xFF4E6CEF), border(0xFF4E6CEF);
    const QColor secondary = dark ? QColor(0xFF2D6A78) : QColor(0xFF3D5EC3);

    QCOMPARE(pixelAt("probeBar", 5, 5), appBar);
    QCOMPARE(item("probeTitle")->property("color").value<QColor>(), dark ? QColor(Qt::white) : QColor(Qt::black));
    QCOMPARE(item("probeTitle")->property("font").value<QFont>().family(), QStringLiteral("cairo"));
    // Raised, disabled and flat buttons alike.
    for (const char* b : {"enabledButton", "disabledButton", "flatButton"}) QCOMPARE(pixelAt(b, 4, 20), button);

    // The outline lies on the field's edge, one pixel wide, nothing filled inside.
    QCOMPARE(pixelAt("emptyField", 0, 28), border);
    QCOMPARE(pixelAt("emptyField", 1, 28), page);
    QCOMPARE(pixelAt("emptyField", 120, 0), border);
    // At rest the label sits inside the field, readable on the page.
    QQuickItem* resting = item("emptyField_label");
    QVERIFY(resting->y() > 0);
    QCOMPARE(resting->property("color").value<QColor>(), QColor::fromRgba(dark ? 0x99FFFFFF : 0x99000000));
    const QImage label = picture("emptyField_label");
    double best = 1;
    for (int y = 0; y < label.height(); ++y)
      for (int x = 0; x < label.width(); ++x) best = std::max(best, contrast(label.pixelColor(x, y), page));
    QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));

    // With text the label floats into a gap of the top border.
    QQuickItem* floating = item("filledField_label");
    QVERIFY(floating->y() < 0);
    QCOMPARE(pixelAt("filledField", 120, 0), border);
    const qreal gap = floating->x() - 2;  // inside the gap, before the label's text
    QCOMPARE(pixelAt("filledField", gap, 0), page);

    // A switch that is on shows the theme's secondary colour, its track at half strength.
    QQuickItem* indicator = item("onSwitch")->property("indicator").value<QQuickItem*>();
    QVERIFY(indicator);
    const QPointF track = indicator->mapToItem(item("onSwitch"), {indicator->width() / 2 - 4, indicator->height() / 2});
    const QColor shown = pixelAt("onSwitch", track.x(), track.y());
    const QColor half((secondary.red() + page.red()) / 2, (secondary.green() + page.green()) / 2,
                      (secondary.blue() + page.blue()) / 2);
    QVERIFY2(std::abs(shown.red() - half.red()) <= 2 && std::abs(shown.green() - half.green()) <= 2 &&
                 std::abs(shown.blue() - half.blue()) <= 2,
             qPrintable(shown.name() + " " + half.name()));
  }

  void pressedAndHoveredButtonsKeepTheirBackground() {
    applyTheme(false);
    QQuickItem* button = item("enabledButton");
    QVERIFY(button);
    auto* background = button->property("background").value<QQuickItem*>();
    QVERIFY(background);
    const QPoint centre = button->mapToScene({button->width() / 2, button->height() / 2}).toPoint();
    QTest::mouseMove(m_run->binding->window(), centre);
    QTRY_VERIFY(button->property("hovered").toBool());
    QCOMPARE(background->property("color").value<QColor>(), QColor(0xFF4E6CEF));
    QTest::mousePress(m_run->binding->window(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY(button->property("pressed").toBool());
    QCOMPARE(background->property("color").value<QColor>(), QColor(0xFF4E6CEF));
    QTest::mouseRelease(m_run->binding->window(), Qt::LeftButton, {}, centre);
    QTest::mouseMove(m_run->binding->window(), QPoint(590, 490));
  }

  void focusedFieldFloatsItsLabelInTheBorderColour() {
    applyTheme(true);
    QQuickItem* field = item("emptyField");
    m_run->binding->window()->requestActivate();
    field->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(item("emptyField_label")->y() < 0);
    QCOMPARE(item("emptyField_label")->property("color").value<QColor>(), QColor(0xFF4E6CEF));
    field->setFocus(false);
    QTRY_VERIFY(item("emptyField_label")->y() > 0);
  }

  void directionalIconsTurnRoundInArabic() {
    applyTheme(false);
    kit::Translations::instance().setLanguage("en");
    QTRY_VERIFY(!kit::Translations::instance().rightToLeft());
    const QImage arrow = picture("arrowIcon"), person = picture("personIcon");
    // Both glyphs are drawn and neither is its own mirror image.
    QVERIFY(differing(arrow, arrow.mirrored(true, false)) > 20);
    QVERIFY(differing(person, arrow) > 20);
    kit::Translations::instance().setLanguage("ar");
    QTRY_VERIFY(item("arrowIcon")->property("turned").toBool());
    QTRY_VERIFY(differing(picture("arrowIcon"), arrow.mirrored(true, false)) <= 4);
    QCOMPARE(differing(picture("personIcon"), person), 0);
    QVERIFY(!item("personIcon")->property("turned").toBool());
    kit::Translations::instance().setLanguage("en");
    QTRY_VERIFY(differing(picture("arrowIcon"), arrow) <= 4);
  }

  void switchingAnimatesOver200ms() {
    auto& theme = kit::Theme::instance();
    theme.apply(lightTheme(), false);
    theme.apply(darkTheme(), true);
    QVERIFY(theme.dark());
    QVERIFY(theme.scaffoldBackground() != QColor(0xFF003747));  // still on its way
    QTRY_COMPARE(theme.scaffoldBackground(), QColor(0xFF003747));
    QCOMPARE(theme.buttonBackground(), QColor(0xFF4E6CEF));
  }
};

QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
