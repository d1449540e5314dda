#include "binding.h"

#include <QDir>
#include <QFontDatabase>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>
#include <memory>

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
// The start screen draws no text: the fonts (and the font database's first scan of the system's
// fonts) wait until the first scene with the application's root view in it has been handed to
// the renderer, so that they load while that frame is drawn. A window that is synchronised on
// this thread (a grab, a single-threaded render loop) loads them before it draws.
void loadFontsAfterFirstScene(engine::AppBinding* binding) {
  const QString assetFolder = binding->assetFolder();
  QQuickWindow* window = binding->window();
  if (!window) {
    loadFonts(assetFolder);
    return;
  }
  auto connection = std::make_shared<QMetaObject::Connection>();
  auto posted = std::make_shared<std::atomic<bool>>(false);
  const QPointer<QQuickWindow> guarded(window);
  const auto load = [assetFolder, connection, guarded] {
    if (!*connection) return;  // loaded already
    QObject::disconnect(*connection);
    *connection = {};
    loadFonts(assetFolder);
    traceStartup("kit: fonts loaded");
  };
  *connection = QObject::connect(
      window, &QQuickWindow::afterSynchronizing, window,
      [guarded, posted, load] {
        // The user interface thread waits while the render thread synchronises: the item tree
        // may be read here.
        if (!guarded || guarded->contentItem()->childItems().isEmpty()) return;
        if (posted->exchange(true)) return;
        if (QThread::currentThread() == guarded->thread())
          load();
        else
          QMetaObject::invokeMethod(guarded.data(), load, Qt::QueuedConnection);
      },
      Qt::DirectConnection);
}
}  // namespace

void Binding::ensureInitialized(engine::AppBinding* binding) {
  if (g_binding) return;
  g_binding = binding;
  platform::setMessenger(binding->messenger());
  selectStyle();
  traceStartup("app: 1 style chosen");
  loadFontsAfterFirstScene(binding);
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
