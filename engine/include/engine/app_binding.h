// What the engine hands an application module's entry routine (C++ and Qt on both sides).
#pragma once

#include <QString>

#include <cstddef>

#include "engine/engine.h"

class QQmlEngine;
class QQuickWindow;
class QQuickItem;

namespace engine {

// The engine's messenger functions as the engine hands them over: an application module calls
// the engine through these and links against nothing of it (so it builds as a Windows DLL too).
struct MessengerFunctions {
  void (*setHandler)(EngineMessengerRef, const char* channel, EngineMessageHandler handler,
                     void* userData) = nullptr;
  void (*send)(EngineMessengerRef, const char* channel, const uint8_t* message, size_t size,
               EngineReplyCallback replyCallback, void* userData) = nullptr;
  void (*sendResponse)(EngineMessengerRef, EngineResponseHandle response, const uint8_t* reply,
                       size_t size) = nullptr;
  void (*postResponse)(EngineMessengerRef, EngineResponseHandle response, const uint8_t* reply,
                       size_t size) = nullptr;
  [[nodiscard]] bool complete() const { return setHandler && send && sendResponse && postResponse; }
};

// A messenger together with the functions that work it; empty when there is no engine.
struct MessengerHandle {
  MessengerHandle() = default;
  MessengerHandle(std::nullptr_t) {}  // NOLINT: "no messenger", as with a plain pointer
  MessengerHandle(EngineMessengerRef r, const MessengerFunctions& f) : ref(r), functions(f) {}
  [[nodiscard]] explicit operator bool() const { return ref && functions.complete(); }

  EngineMessengerRef ref = nullptr;
  MessengerFunctions functions;
};

class AppBinding {
public:
  virtual ~AppBinding() = default;
  // The one QML engine of the view; the app's QML modules are loaded through it.
  virtual QQmlEngine* qmlEngine() = 0;
  // The view's window. The app places its root item with setRootItem.
  virtual QQuickWindow* window() = 0;
  // Messenger of the engine itself with its functions, for the app's channel clients.
  virtual MessengerHandle messenger() = 0;
  // Absolute path of the project's asset folder.
  virtual QString assetFolder() const = 0;
  // Makes item the window's content, filling it; the engine takes ownership.
  virtual void setRootItem(QQuickItem* item) = 0;
};

}  // namespace engine

// Marks an application module's entry routine for export (the module is not the engine, so
// ENGINE_EXPORT would import it on Windows).
#if defined(_WIN32)
#  define ENGINE_MODULE_EXPORT __declspec(dllexport)
#else
#  define ENGINE_MODULE_EXPORT __attribute__((visibility("default")))
#endif

// The type of "engine_entry_<name>" in an application module. Runs on the UI thread inside the
// event loop's first turn; it may start asynchronous work and return at once.
extern "C" typedef void (*EngineEntryRoutine)(engine::AppBinding* binding, int argc,
                                              const char* const* argv);
