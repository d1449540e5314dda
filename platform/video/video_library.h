// Locates and loads libmpv once per process: the file named by LIBMPV_LIBRARY_PATH, then the
// Windows names, then the Linux names. When none loads, a framed notice is printed and the
// initialisation fails. The functions the video layer needs are resolved with it.
#pragma once

#include <QStringList>

#include "video/mpv_api.h"

namespace platform {

class VideoLibrary {
public:
  // Does nothing once loaded; throws kit::AppException when no candidate loads, or when the
  // library that loads lacks a function the player needs.
  static void ensureInitialized();
  [[nodiscard]] static bool loaded();
  // The loaded library's handle and a symbol of it; null before loading.
  [[nodiscard]] static void* handle();
  [[nodiscard]] static void* resolve(const char* symbol);
  // The resolved functions; throws kit::AppException before the library is loaded.
  [[nodiscard]] static const MpvApi& api();
  // The names tried, in order (the environment variable's file first, when set).
  [[nodiscard]] static QStringList candidates();

  // Tests replace the built-in names (the environment variable still comes first).
  static void setBuiltInNamesForTesting(QStringList names);
  static void resetForTesting();
};

}  // namespace platform
