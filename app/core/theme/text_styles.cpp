/*
 * Fills in what both themes share: nine black "cairo" text styles, one colour for buttons and
 * input borders, the input border geometry and a flat app bar, then hands the theme to the toolkit
 * defaults.
 */
#include "text_styles.h"

void applySharedThemeParts(kit::ThemeData& t) {
  const QColor black(0xFF000000);
  const QString cairo = QStringLiteral("cairo");
  t.displayLarge = kit::textStyle(black, cairo, 30, 700);
  t.displayMedium = kit::textStyle(black, cairo, 15, 700);
  // Calls without a weight, such as this one and titleSmall, take textStyle's default weight.
  t.displaySmall = kit::textStyle(black, cairo, 12);
  t.titleLarge = kit::textStyle(black, cairo, 30, 700);
  t.titleMedium = kit::textStyle(black, cairo, 20, 700);
  t.titleSmall = kit::textStyle(black, cairo, 15);
  t.bodyLarge = kit::textStyle(black, cairo, 30, 400);
  t.bodyMedium = kit::textStyle(black, cairo, 20, 400);
  t.bodySmall = kit::textStyle(black, cairo, 15, 400);
  t.buttonBackground = QColor(0xFF4E6CEF);
  t.inputBorderColor = QColor(0xFF4E6CEF);
  t.inputBorderWidth = 1;
  t.inputBorderRadius = 4;
  t.inputLabelGap = 4;
  t.appBarElevation = 0;
  t.appBarTitleFamily = cairo;
  // Called last, so the toolkit defaults see every value already set.
  kit::setToolkitDefaults(t);
}
