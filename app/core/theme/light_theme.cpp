/*
 * Builds the light theme once, in a function-local static that the language initializes on the
 * first call only; every later call returns the same object.
 */
#include "light_theme.h"

#include "text_styles.h"

const kit::ThemeData& lightTheme() {
  static const kit::ThemeData theme = [] {
    kit::ThemeData t;
    t.dark = false;
    t.scaffoldBackground = QColor(0xFFFFFFFF);
    t.schemeDark = false;
    t.primary = QColor(0xFF004FF9);
    t.onPrimary = QColor(0xFFFFFFFF);
    t.secondary = QColor(0xFF3D5EC3);
    t.onSecondary = QColor(0xFF000000);
    t.error = QColor(0xFFB00020);
    t.onError = QColor(0xFFFFFFFF);
    t.surface = QColor(0xFF000000);  // black, not white
    t.onSurface = QColor(0xFF003747);
    t.background = QColor(0xFFFFFFFF);
    t.onBackground = QColor(0xFF003747);
    t.appBarBackground = QColor(0xFFFFFFFF);
    t.appBarTitleColor = QColor(0xFF000000);
    // Runs last, so anything it or the toolkit defaults set overrides the values above.
    applySharedThemeParts(t);
    return t;
  }();
  return theme;
}
