// For end-to-end tests only, and only while BRENVALE_TEST_PROBE=1: console lines that say where
// the sign-in controls are on screen, which route is shown and which snack bar title appears,
// so a test can drive the real window with pointer and keyboard. Never prints what was typed.
#pragma once

#include <QObject>
#include <QString>

class QQuickItem;

namespace signin_probe {

[[nodiscard]] bool enabled();
// Starts the route and snack bar lines (once).
void ensureStarted();
// "probe item <name> <x> <y>": the item's centre in screen coordinates.
void reportItem(const QString& name, QQuickItem* item);

}  // namespace signin_probe
