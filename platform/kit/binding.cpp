#include "binding.h"

#include <QDir>
#include <QFontDatabase>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include "messaging/channel.h"
#include "startup_trace.h"

// The style lives in a static QML plugin of its own; this keeps it linked in.
Q_IMPORT_QML_PLUGIN(Brenvale_StylePlugin)

namespace kit {

namespace {
engine::AppBinding* g_binding = nullptr;

void loadFonts(const QString& assetFolder) {
  // The font files may be absent (a development tree without assets): the family then falls
  // back to the system's default.
  // "cairo" for text, "Material Icons" for the icons drawn by ligature name.
  for (const char* family : {"assets/fonts/cairo", "assets/fonts/material-icons"}) {
    const QDir dir(QDir(assetFolder).filePath(QString::fromLatin1(family)));
    for (const QString& file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name))
      QFontDatabase::addApplicationFont(dir.filePath(file));
  }
}
}  // namespace

void Binding::ensureInitialized(engine::AppBinding* binding) {
  if (g_binding) return;
  g_binding = binding;
  platform::setMessenger(binding->messenger());
  selectStyle();
  traceStartup("app: 1 style chosen");
  loadFonts(binding->assetFolder());
}

void Binding::selectStyle() {
  // Chosen once per process, before the first control is loaded: a later choice has no effect.
  static const bool styled = [] {
    QQuickStyle::setStyle(QString::fromLatin1(kStyle));
    return true;
  }();
  Q_UNUSED(styled);
}

engine::AppBinding* Binding::instance() { return g_binding; }

void Binding::reset() { g_binding = nullptr; }

}  // namespace kit
