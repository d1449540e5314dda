/*
 * Prints test-probe lines to the console only while the environment variable equals "1".
 * ensureStarted hooks route and snack bar changes once, and reportItem prints an item's centre in
 * screen coordinates.
 */
#include "signin_probe.h"

#include <QQuickItem>

#include "kit/log.h"
#include "kit/navigator.h"
#include "kit/snack_bars.h"

namespace signin_probe {

bool enabled() { return qEnvironmentVariable("BRENVALE_TEST_PROBE") == QStringLiteral("1"); }

void ensureStarted() {
  // Set only after the enabled check, so a call made while the probe is off leaves it unstarted
  // and a later call checks again.
  static bool started = false;
  if (started || !enabled()) return;
  started = true;
  auto& navigator = kit::Navigator::instance();
  // The navigator is also the context object, so the connection ends with it.
  QObject::connect(&navigator, &kit::Navigator::stackChanged, &navigator,
                   [&navigator] { kit::console() << QStringLiteral("probe route ") + navigator.currentRoute(); });
  auto& bars = kit::SnackBars::instance();
  QObject::connect(&bars, &kit::SnackBars::currentChanged, &bars, [&bars] {
    // The title only: a message can carry a student's name.
    if (bars.showing()) kit::console() << QStringLiteral("probe snackBar ") + bars.title();
  });
}

void reportItem(const QString& name, QQuickItem* item) {
  if (!enabled() || !item) return;
  // For example, an item 100 by 40 maps its local point (50, 20) to the screen, and qRound then
  // prints whole pixels.
  const QPointF centre = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2));
  kit::console() << QStringLiteral("probe item %1 %2 %3").arg(name).arg(qRound(centre.x())).arg(qRound(centre.y()));
}

}  // namespace signin_probe
