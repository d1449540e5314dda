// The look of the interface: one immutable ThemeData per theme (colour scheme roles, page and
// app bar colours, text styles, button and input decoration), and the Theme singleton that QML
// binds to. Switching themes animates every colour over 200 ms.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kit {

struct TextStyle {
  Q_GADGET
  QML_VALUE_TYPE(textStyle)
  Q_PROPERTY(QColor color MEMBER color)
  Q_PROPERTY(QFont font MEMBER font)
  Q_PROPERTY(bool weightSet MEMBER weightSet)
public:
  QColor color;
  QFont font;
  bool weightSet = false;
  bool operator==(const TextStyle&) const = default;
};

// Family, pixel size, and weight on the 100..900 scale (0: not set).
TextStyle textStyle(const QColor& color, const QString& family, int pixelSize, int weight = 0);

struct ThemeData {
  bool dark = false;
  QColor scaffoldBackground;
  // Colour scheme.
  bool schemeDark = false;
  QColor primary, onPrimary, secondary, onSecondary, error, onError, surface, onSurface, background,
      onBackground;
  // App bar.
  QColor appBarBackground;
  qreal appBarElevation = 0;
  QColor appBarTitleColor;
  QString appBarTitleFamily;
  // Text styles.
  TextStyle displayLarge, displayMedium, displaySmall, titleLarge, titleMedium, titleSmall, bodyLarge,
      bodyMedium, bodySmall;
  // Raised, outlined and text buttons: one background in every state.
  QColor buttonBackground;
  // Outlined input border.
  QColor inputBorderColor;
  qreal inputBorderWidth = 1;
  qreal inputBorderRadius = 4;
  qreal inputLabelGap = 4;
  // What the themes leave to the toolkit, by brightness (setToolkitDefaults): the label of an
  // input field at rest, the text on a button, the ring round the control with keyboard focus.
  QColor inputLabelColor;
  QColor buttonForeground;
  QColor focusRingColor;
};

// Fills the parts that the themes leave to the toolkit from the theme's brightness and roles.
void setToolkitDefaults(ThemeData& data);

class Theme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool dark READ dark NOTIFY changed)
  Q_PROPERTY(QColor scaffoldBackground READ scaffoldBackground NOTIFY changed)
  Q_PROPERTY(QColor primary READ primary NOTIFY changed)
  Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
  Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
  Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed)
  Q_PROPERTY(QColor error READ error NOTIFY changed)
  Q_PROPERTY(QColor onError READ onError NOTIFY changed)
  Q_PROPERTY(QColor surface READ surface NOTIFY changed)
  Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
  Q_PROPERTY(QColor background READ background NOTIFY changed)
  Q_PROPERTY(QColor onBackground READ onBackground NOTIFY changed)
  Q_PROPERTY(QColor appBarBackground READ appBarBackground NOTIFY changed)
  Q_PROPERTY(qreal appBarElevation READ appBarElevation NOTIFY changed)
  Q_PROPERTY(QColor appBarTitleColor READ appBarTitleColor NOTIFY changed)
  Q_PROPERTY(QString appBarTitleFamily READ appBarTitleFamily NOTIFY changed)
  Q_PROPERTY(kit::TextStyle displayLarge READ displayLarge NOTIFY changed)
  Q_PROPERTY(kit::TextStyle displayMedium READ displayMedium NOTIFY changed)
  Q_PROPERTY(kit::TextStyle displaySmall READ displaySmall NOTIFY changed)
  Q_PROPERTY(kit::TextStyle titleLarge READ titleLarge NOTIFY changed)
  Q_PROPERTY(kit::TextStyle titleMedium READ titleMedium NOTIFY changed)
  Q_PROPERTY(kit::TextStyle titleSmall READ titleSmall NOTIFY changed)
  Q_PROPERTY(kit::TextStyle bodyLarge READ bodyLarge NOTIFY changed)
  Q_PROPERTY(kit::TextStyle bodyMedium READ bodyMedium NOTIFY changed)
  Q_PROPERTY(kit::TextStyle bodySmall READ bodySmall NOTIFY changed)
  Q_PROPERTY(QColor buttonBackground READ buttonBackground NOTIFY changed)
  Q_PROPERTY(QColor inputBorderColor READ inputBorderColor NOTIFY changed)
  Q_PROPERTY(qreal inputBorderWidth READ inputBorderWidth NOTIFY changed)
  Q_PROPERTY(qreal inputBorderRadius READ inputBorderRadius NOTIFY changed)
  Q_PROPERTY(qreal inputLabelGap READ inputLabelGap NOTIFY changed)
  Q_PROPERTY(QColor inputLabelColor READ inputLabelColor NOTIFY changed)
  Q_PROPERTY(QColor buttonForeground READ buttonForeground NOTIFY changed)
  Q_PROPERTY(QColor focusRingColor READ focusRingColor NOTIFY changed)
public:
  static constexpr int kChangeDurationMs = 200;

  static Theme& instance();
  static Theme* create(QQmlEngine*, QJSEngine*);

  // Makes data the current theme; animate blends the colours over kChangeDurationMs.
  void apply(const ThemeData& data, bool animate);
  // The theme last applied (the animation's target).
  [[nodiscard]] const ThemeData& target() const { return m_target; }

  [[nodiscard]] bool dark() const { return m_shown.dark; }
  [[nodiscard]] QColor scaffoldBackground() const { return m_shown.scaffoldBackground; }
  [[nodiscard]] QColor primary() const { return m_shown.primary; }
  [[nodiscard]] QColor onPrimary() const { return m_shown.onPrimary; }
  [[nodiscard]] QColor secondary() const { return m_shown.secondary; }
  [[nodiscard]] QColor onSecondary() const { return m_shown.onSecondary; }
  [[nodiscard]] QColor error() const { return m_shown.error; }
  [[nodiscard]] QColor onError() const { return m_shown.onError; }
  [[nodiscard]] QColor surface() const { return m_shown.surface; }
  [[nodiscard]] QColor onSurface() const { return m_shown.onSurface; }
  [[nodiscard]] QColor background() const { return m_shown.background; }
  [[nodiscard]] QColor onBackground() const { return m_shown.onBackground; }
  [[nodiscard]] QColor appBarBackground() const { return m_shown.appBarBackground; }
  [[nodiscard]] qreal appBarElevation() const { return m_shown.appBarElevation; }
  [[nodiscard]] QColor appBarTitleColor() const { return m_shown.appBarTitleColor; }
  [[nodiscard]] QString appBarTitleFamily() const { return m_shown.appBarTitleFamily; }
  [[nodiscard]] TextStyle displayLarge() const { return m_shown.displayLarge; }
  [[nodiscard]] TextStyle displayMedium() const { return m_shown.displayMedium; }
  [[nodiscard]] TextStyle displaySmall() const { return m_shown.displaySmall; }
  [[nodiscard]] TextStyle titleLarge() const { return m_shown.titleLarge; }
  [[nodiscard]] TextStyle titleMedium() const { return m_shown.titleMedium; }
  [[nodiscard]] TextStyle titleSmall() const { return m_shown.titleSmall; }
  [[nodiscard]] TextStyle bodyLarge() const { return m_shown.bodyLarge; }
  [[nodiscard]] TextStyle bodyMedium() const { return m_shown.bodyMedium; }
  [[nodiscard]] TextStyle bodySmall() const { return m_shown.bodySmall; }
  [[nodiscard]] QColor buttonBackground() const { return m_shown.buttonBackground; }
  [[nodiscard]] QColor inputBorderColor() const { return m_shown.inputBorderColor; }
  [[nodiscard]] qreal inputBorderWidth() const { return m_shown.inputBorderWidth; }
  [[nodiscard]] qreal inputBorderRadius() const { return m_shown.inputBorderRadius; }
  [[nodiscard]] qreal inputLabelGap() const { return m_shown.inputLabelGap; }
  [[nodiscard]] QColor inputLabelColor() const { return m_shown.inputLabelColor; }
  [[nodiscard]] QColor buttonForeground() const { return m_shown.buttonForeground; }
  [[nodiscard]] QColor focusRingColor() const { return m_shown.focusRingColor; }

Q_SIGNALS:
  void changed();

private:
  Theme();
  void blend(qreal t);

  ThemeData m_from, m_target, m_shown;
  QVariantAnimation m_animation;
};

}  // namespace kit
