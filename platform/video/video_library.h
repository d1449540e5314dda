// Locates and loads libmpv once per process: the file named by LIBMPV_LIBRARY_PATH, then the
// Windows names, then the Linux names, all through QLibrary. When none loads, a framed notice is
// printed and the initialisation fails. The functions the video layer needs are resolved with it.
//
// Loading libmpv maps a few hundred libraries, so start-up may begin it early on a worker
// thread (startLoading); ensureInitialized or initialize then only waits for that load to end.
#pragma once

#include <QCoroTask>
#include <QStringList>

#include "video/mpv_api.h"

namespace platform {

class VideoLibrary {
public:
  // Begins locating and loading on a worker thread, unless the library is loaded or a load is
  // under way. Never fails: the outcome is reported by the next ensureInitialized.
  static void startLoading();
  // Does nothing once loaded; waits for a load under way, else loads here. Throws
  // kit::AppException when no candidate loads, or when the library that loads lacks a function
  // the player needs. Called on the UI thread.
  static void ensureInitialized();
  // ensureInitialized, but a load under way is waited for without holding up the thread's
  // events; the task ends (or fails) once the library is loaded (or not).
  static QCoro::Task<> initialize();
  [[nodiscard]] static bool loaded();
  // The file the library was loaded from, and a symbol of it; empty and null before loading.
  [[nodiscard]] static QString fileName();
  [[nodiscard]] static void* resolve(const char* symbol);
  // The resolved functions; throws kit::AppException before the library is loaded.
  [[nodiscard]] static const MpvApi& api();
  // The names tried, in order (the environment variable's file first, when set).
  [[nodiscard]] static QStringList candidates();

  // Tests replace the built-in names (the environment variable still comes first).
  static void setBuiltInNamesForTesting(QStringList names);
  static void reset();
};

}  // namespace platform
