/*
 * Builds text styles, fills in toolkit defaults and runs the Theme singleton's switch from one
 * theme to another. apply takes the theme shown now as the start and the new one as the target.
 * blend then builds the shown theme from the target, with each listed colour and each text style's
 * colour mixed between start and target by t. The animation drives t from 0 to 1. Every field
 * outside the two tables comes straight from the target.
 */
#include "theme.h"

#include <QQmlEngine>

namespace kit {

TextStyle textStyle(const QColor& color, const QString& family, int pixelSize, int weight) {
  TextStyle style;
  style.color = color;
  style.font.setFamily(family);
  style.font.setPixelSize(pixelSize);
  // A weight of 0 or below leaves the font's weight alone and weightSet false.
  if (weight > 0) {
    style.font.setWeight(QFont::Weight(weight));
    style.weightSet = true;
  }
  return style;
}

namespace {
// Blends each channel linearly, alpha included: t of 0 gives a and 1 gives b, and 0.5 between
// black and white gives mid grey. If either end is invalid there is no blend and the result is b.
QColor mix(const QColor& a, const QColor& b, qreal t) {
  if (!a.isValid() || !b.isValid()) return b;
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

using ColorField = QColor ThemeData::*;
// These are the colour fields that blend animates; a colour field left out of this list switches
// at once, like the other fields.
constexpr ColorField kColors[] = {
    &ThemeData::scaffoldBackground, &ThemeData::primary,        &ThemeData::onPrimary,
    &ThemeData::secondary,          &ThemeData::onSecondary,    &ThemeData::error,
    &ThemeData::onError,            &ThemeData::surface,        &ThemeData::onSurface,
    &ThemeData::background,         &ThemeData::onBackground,   &ThemeData::appBarBackground,
    &ThemeData::appBarTitleColor,   &ThemeData::buttonBackground, &ThemeData::inputBorderColor,
    &ThemeData::inputLabelColor,    &ThemeData::buttonForeground, &ThemeData::focusRingColor,
};
using StyleField = TextStyle ThemeData::*;
constexpr StyleField kStyles[] = {
    &ThemeData::displayLarge, &ThemeData::displayMedium, &ThemeData::displaySmall,
    &ThemeData::titleLarge,   &ThemeData::titleMedium,   &ThemeData::titleSmall,
    &ThemeData::bodyLarge,    &ThemeData::bodyMedium,    &ThemeData::bodySmall,
};
}  // namespace

void setToolkitDefaults(ThemeData& data) {
  // Material's hint text: black or white at 60 %, readable on either page.
  data.inputLabelColor = QColor::fromRgba(data.dark ? 0x99FFFFFF : 0x99000000);
  // Raised buttons carry their text in the primary's foreground.
  data.buttonForeground = data.onPrimary;
  // The dark primary is the dark page's own colour: the ring takes the text colour there.
  data.focusRingColor = data.dark ? data.onBackground : data.primary;
}

Theme::Theme() {
  m_animation.setDuration(kChangeDurationMs);
  m_animation.setStartValue(0.0);
  m_animation.setEndValue(1.0);
  connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { blend(v.toReal()); });
}

Theme& Theme::instance() {
  static Theme* theme = new Theme;
  return *theme;
}

Theme* Theme::create(QQmlEngine*, QJSEngine*) {
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

void Theme::apply(const ThemeData& data, bool animate) {
  m_animation.stop();
  // Starting from the shown theme rather than the old target lets a switch that interrupts another
  // one begin where the colours are now.
  m_from = m_shown;
  m_target = data;
  if (!animate) {
    blend(1.0);
    return;
  }
  blend(0.0);  // everything but the colours switches at once
  m_animation.start();
}

void Theme::blend(qreal t) {
  // Everything but the colours switches at once; the colours follow the curve.
  ThemeData shown = m_target;
  for (ColorField field : kColors) shown.*field = mix(m_from.*field, m_target.*field, t);
  for (StyleField field : kStyles) (shown.*field).color = mix((m_from.*field).color, (m_target.*field).color, t);
  m_shown = shown;
  Q_EMIT changed();
}

}  // namespace kit
