/*
 * Rebuilds the profile screen's body whenever the language, the sizing, the theme or the
 * controller's data changes, and folds a burst of changes into one rebuild per event-loop turn.
 * The constructor registers a controller, componentComplete wires the application-wide signals and
 * makes the first build, and each build counts itself, reconnects to the controller signals it now
 * depends on, and emits built.
 */
#include "profile_view.h"

#include <QTimer>

#include "core/utils/theme_service.h"
#include "kit/log.h"
#include "kit/registry.h"
#include "kit/sizing.h"
#include "kit/translations.h"

// put hands back the registered controller, and the QPointer turns null if that controller is
// deleted.
ProfileScreen::ProfileScreen(QObject* parent)
    : QObject(parent), m_controller(kit::Registry::instance().put(new ProfileController)) {}

void ProfileScreen::componentComplete() {
  // The whole screen is built again after a language or theme change and on a resize.
  connect(&kit::Translations::instance(), &kit::Translations::languageChanged, this, &ProfileScreen::scheduleBuild);
  connect(&kit::Sizing::instance(), &kit::Sizing::changed, this, &ProfileScreen::scheduleBuild);
  // Without a registered theme controller, a theme change brings no rebuild.
  if (auto* theme = kit::Registry::instance().find<ThemeController>())
    connect(theme, &ThemeController::isDarkModeChanged, this, &ProfileScreen::scheduleBuild);
  build();
}

void ProfileScreen::scheduleBuild() {
  if (m_scheduled) return;
  m_scheduled = true;
  // With zero delay, studentChanged and classInfoChanged fired in the same turn give one build;
  // the flag is cleared first, so a change made during the build schedules another.
  QTimer::singleShot(0, this, [this] {
    m_scheduled = false;
    build();
  });
}

void ProfileScreen::build() {
  // Once the controller is gone, nothing is built or counted.
  if (!m_controller) return;
  kit::console() << QStringLiteral("isLoading: ") +
                        (m_controller->isLoading() ? QStringLiteral("true") : QStringLiteral("false"));
  ++m_buildCount;
  follow();
  Q_EMIT built();
}

void ProfileScreen::follow() {
  // The previous build's connections are dropped so that each signal stays connected at most once.
  for (const auto& c : m_reads) disconnect(c);
  m_reads.clear();
  ProfileController* c = m_controller;
  m_reads << connect(c, &ProfileController::isLoadingChanged, this, &ProfileScreen::scheduleBuild);
  // While loading, only the flag is followed; when it turns false, the rebuild this triggers
  // connects the three data signals.
  if (c->isLoading()) return;
  m_reads << connect(c, &ProfileController::studentChanged, this, &ProfileScreen::scheduleBuild);
  m_reads << connect(c, &ProfileController::classInfoChanged, this, &ProfileScreen::scheduleBuild);
  m_reads << connect(c, &ProfileController::subjectsChanged, this, &ProfileScreen::scheduleBuild);
}
