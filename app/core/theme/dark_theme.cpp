/*
 * Builds the dark theme once, in a function-local static that the language initializes on the
 * first call only; every later call returns the same object.
 */
#include "dark_theme.h"

#include "text_styles.h"

const kit::ThemeData& darkTheme() {
  static const kit::ThemeData theme = [] {
    kit::ThemeData t;
    t.dark = true;
    t.scaffoldBackground = QColor(0xFF003747);
    t.schemeDark = true;
    t.primary = QColor(0xFF003747);
    t.onPrimary = QColor(0xFFFFFFFF);
    t.secondary = QColor(0xFF2D6A78);
    t.onSecondary = QColor(0xFFFFFFFF);
    t.error = QColor(0xFFB00020);
    t.onError = QColor(0xFFFFFFFF);
    t.surface = QColor(0xFF003747);
    t.onSurface = QColor(0xFFFFFFFF);
    t.background = QColor(0xFF00202E);
    t.onBackground = QColor(0xFFFFFFFF);
    t.appBarBackground = QColor(0xFF1E1E1E);
    t.appBarTitleColor = QColor(0xFFFFFFFF);
    // Runs last, so anything it or the toolkit defaults set overrides the values above.
    applySharedThemeParts(t);  // text stays black here too
    return t;
  }();
  return theme;
}
