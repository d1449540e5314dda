// What the engine hands an application module's entry routine (C++ and Qt on both sides).
#pragma once

#include <QString>

#include "engine/engine.h"

class QQmlEngine;
class QQuickWindow;
class QQuickItem;

namespace engine {

class AppBinding {
public:
  virtual ~AppBinding() = default;
  // The one QML engine of the view; the app's QML modules are loaded through it.
  virtual QQmlEngine* qmlEngine() = 0;
  // The view's window. The app places its root item with setRootItem.
  virtual QQuickWindow* window() = 0;
  // Messenger of the engine itself, for the app's channel clients.
  virtual EngineMessengerRef messenger() = 0;
  // Absolute path of the project's asset folder.
  virtual QString assetFolder() const = 0;
  // Makes item the window's content, filling it; the engine takes ownership.
  virtual void setRootItem(QQuickItem* item) = 0;
};

}  // namespace engine

// The type of "engine_entry_<name>" in an application module. Runs on the UI thread inside the
// event loop's first turn; it may start asynchronous work and return at once.
extern "C" typedef void (*EngineEntryRoutine)(engine::AppBinding* binding, int argc,
                                              const char* const* argv);
