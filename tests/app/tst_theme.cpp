// The two themes: every value, and how the kit's controls show them (page background, app
// bar, button background in every state, input border), switched at run time.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "core/theme/dark_theme.h"
#include "core/theme/light_theme.h"
#include "fake_host.h"
#include "kit/theme.h"

class ThemeTest : public QObject {
  Q_OBJECT
  QQmlEngine* m_engine = nullptr;
  QQuickWindow* m_window = nullptr;
  QQuickItem* m_root = nullptr;

  QColor pixelAt(const char* item, qreal dx = 2, qreal dy = 2) {
    QQuickItem* it = fake::findItem(m_root, item);
    if (!it) return {};
    const QPointF p = it->mapToScene({dx, dy});
    const QImage image = m_window->grabWindow();
    return image.pixelColor(int(p.x() * image.devicePixelRatio()), int(p.y() * image.devicePixelRatio()));
  }

private Q_SLOTS:
  void initTestCase() {
    QQuickStyle::setStyle("Material");
    m_engine = new QQmlEngine;
    m_engine->addImportPath("qrc:/qt/qml");
    QQmlComponent c(m_engine);
    c.setData("import QtQuick\nimport QtQuick.Controls\nimport Brenvale.Kit\n"
              "ThemedPage { width: 600; height: 400\n"
              " header: ThemedAppBar { title: 'Profile' }\n"
              " Column { y: 20; x: 20; spacing: 20\n"
              "  ThemedButton { objectName: 'enabledButton'; text: 'Go' }\n"
              "  ThemedButton { objectName: 'disabledButton'; text: 'Go'; enabled: false }\n"
              "  ThemedButton { objectName: 'outlinedButton'; text: 'Go'; variant: 'outlined' }\n"
              "  ThemedButton { objectName: 'textButton'; text: 'Go'; variant: 'text' }\n"
              "  ThemedTextField { objectName: 'field'; labelText: 'Personal ID'; width: 200 } } }",
              QUrl("qrc:/test/ThemeProbe.qml"));
    m_root = qobject_cast<QQuickItem*>(c.create());
    QVERIFY2(m_root, qPrintable(c.errorString()));
    m_window = new QQuickWindow;
    m_window->resize(600, 400);
    m_root->setParentItem(m_window->contentItem());
    m_window->show();
  }
  void cleanupTestCase() {
    delete m_root;
    delete m_window;
    delete m_engine;
  }

  void values_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("dark");
    auto row = [](const char* role, QRgb l, QRgb d) { QTest::newRow(role) << role << QColor::fromRgba(l) << QColor::fromRgba(d); };
    row("scaffoldBackground", 0xFFFFFFFF, 0xFF003747);
    row("primary", 0xFF004FF9, 0xFF003747);
    row("onPrimary", 0xFFFFFFFF, 0xFFFFFFFF);
    row("secondary", 0xFF3D5EC3, 0xFF2D6A78);
    row("onSecondary", 0xFF000000, 0xFFFFFFFF);
    row("error", 0xFFB00020, 0xFFB00020);
    row("onError", 0xFFFFFFFF, 0xFFFFFFFF);
    row("surface", 0xFF000000, 0xFF003747);
    row("onSurface", 0xFF003747, 0xFFFFFFFF);
    row("background", 0xFFFFFFFF, 0xFF00202E);
    row("onBackground", 0xFF003747, 0xFFFFFFFF);
    row("appBarBackground", 0xFFFFFFFF, 0xFF1E1E1E);
    row("appBarTitleColor", 0xFF000000, 0xFFFFFFFF);
    row("buttonBackground", 0xFF4E6CEF, 0xFF4E6CEF);
    row("inputBorderColor", 0xFF4E6CEF, 0xFF4E6CEF);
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

  void controlsShowTheTheme_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void controlsShowTheTheme() {
    QFETCH(bool, dark);
    kit::Theme::instance().apply(dark ? darkTheme() : lightTheme(), false);
    const QColor page = dark ? QColor(0xFF003747) : QColor(0xFFFFFFFF);
    const QColor appBar = dark ? QColor(0xFF1E1E1E) : QColor(0xFFFFFFFF);
    const QColor button(0xFF4E6CEF);
    QTRY_COMPARE(pixelAt("pageBackground", 300, 390), page);
    QTRY_COMPARE(pixelAt("appBarBackground", 5, 5), appBar);
    QCOMPARE(fake::findItem(m_root, "appBarTitle")->property("color").value<QColor>(), dark ? QColor(Qt::white) : QColor(Qt::black));
    for (const char* b : {"enabledButton", "disabledButton", "outlinedButton", "textButton"})
      QCOMPARE(pixelAt(b, 6, 20), button);
    QCOMPARE(pixelAt("field", 0, 28), button);  // the border, on the field's edge
    QCOMPARE(pixelAt("field", 1, 28), page);    // one pixel wide, nothing filled inside
  }

  void pressedAndHoveredButtonsKeepTheirColour() {
    kit::Theme::instance().apply(lightTheme(), false);
    QQuickItem* button = fake::findItem(m_root, "enabledButton");
    const QPoint centre = button->mapToScene({button->width() / 2, button->height() / 2}).toPoint();
    QTest::mouseMove(m_window, centre);
    QTest::mousePress(m_window, Qt::LeftButton, {}, centre);
    QTRY_VERIFY(button->property("pressed").toBool());
    QCOMPARE(pixelAt("enabledButton", 6, 20), QColor(0xFF4E6CEF));
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, centre);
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
