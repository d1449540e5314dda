#include "video_library.h"

#include <QString>

#include <dlfcn.h>

#include "kit/failure.h"
#include "kit/log.h"

namespace platform {

namespace {
void* g_handle = nullptr;

QStringList& builtInNames() {
  static QStringList names{QStringLiteral("libmpv-2.dll"), QStringLiteral("mpv-2.dll"), QStringLiteral("mpv-1.dll"),
                           QStringLiteral("libmpv.so.2"), QStringLiteral("libmpv.so.1")};
  return names;
}

void printMissingNotice() {
  const QString rule(80, QLatin1Char('-'));
  kit::console() << rule;
  kit::console() << QStringLiteral("Required libraries are missing: libmpv could not be found or loaded.");
  kit::console() << QStringLiteral("Install libmpv, or set LIBMPV_LIBRARY_PATH to the file of the library.");
  kit::console() << rule;
}
}  // namespace

QStringList VideoLibrary::candidates() {
  QStringList names;
  const QString fromEnv = qEnvironmentVariable("LIBMPV_LIBRARY_PATH");
  if (!fromEnv.isEmpty()) names << fromEnv;
  names << builtInNames();
  return names;
}

void VideoLibrary::ensureInitialized() {
  if (g_handle) return;
  for (const QString& name : candidates()) {
    if (void* handle = dlopen(name.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL)) {
      g_handle = handle;
      return;
    }
  }
  printMissingNotice();
  throw kit::AppException(QStringLiteral("Cannot find or load libmpv"));
}

bool VideoLibrary::loaded() { return g_handle != nullptr; }
void* VideoLibrary::handle() { return g_handle; }
void* VideoLibrary::resolve(const char* symbol) { return g_handle ? dlsym(g_handle, symbol) : nullptr; }

void VideoLibrary::setBuiltInNamesForTesting(QStringList names) { builtInNames() = std::move(names); }

void VideoLibrary::resetForTesting() {
  // The library stays mapped; only the process's record of it is forgotten.
  g_handle = nullptr;
}

}  // namespace platform
