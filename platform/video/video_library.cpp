#include "video_library.h"

#include <QString>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

#include "kit/failure.h"
#include "kit/log.h"

namespace platform {

namespace {
void* g_handle = nullptr;
MpvApi g_api;

QStringList& builtInNames() {
  static QStringList names{QStringLiteral("libmpv-2.dll"), QStringLiteral("mpv-2.dll"), QStringLiteral("mpv-1.dll"),
                           QStringLiteral("libmpv.so.2"), QStringLiteral("libmpv.so.1")};
  return names;
}

void* openLibrary(const QString& name) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(LoadLibraryW(reinterpret_cast<const wchar_t*>(name.utf16())));
#else
  return dlopen(name.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
#endif
}

void closeLibrary(void* handle) {
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(handle));
#else
  dlclose(handle);
#endif
}

void* symbolOf(void* handle, const char* symbol) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), symbol));
#else
  return dlsym(handle, symbol);
#endif
}

template <class F>
void bind(void* handle, F& slot, const char* symbol) {
  slot = reinterpret_cast<F>(symbolOf(handle, symbol));
}

MpvApi resolveAll(void* handle) {
  MpvApi api;
  bind(handle, api.create, "mpv_create");
  bind(handle, api.initialize, "mpv_initialize");
  bind(handle, api.terminateDestroy, "mpv_terminate_destroy");
  bind(handle, api.setOptionString, "mpv_set_option_string");
  bind(handle, api.commandAsync, "mpv_command_async");
  bind(handle, api.setPropertyAsync, "mpv_set_property_async");
  bind(handle, api.getProperty, "mpv_get_property");
  bind(handle, api.observeProperty, "mpv_observe_property");
  bind(handle, api.waitEvent, "mpv_wait_event");
  bind(handle, api.setWakeupCallback, "mpv_set_wakeup_callback");
  bind(handle, api.requestLogMessages, "mpv_request_log_messages");
  bind(handle, api.errorString, "mpv_error_string");
  bind(handle, api.free, "mpv_free");
  bind(handle, api.renderContextCreate, "mpv_render_context_create");
  bind(handle, api.renderContextSetUpdateCallback, "mpv_render_context_set_update_callback");
  bind(handle, api.renderContextRender, "mpv_render_context_render");
  bind(handle, api.renderContextReportSwap, "mpv_render_context_report_swap");
  bind(handle, api.renderContextFree, "mpv_render_context_free");
  return api;
}

void printMissingNotice() {
  const QString rule(80, QLatin1Char('-'));
  kit::console() << rule;
  kit::console() << QStringLiteral("Required libraries are missing: libmpv could not be found or loaded.");
  kit::console() << QStringLiteral("Install libmpv, or set LIBMPV_LIBRARY_PATH to the file of the library.");
  kit::console() << rule;
}
}  // namespace

bool MpvApi::complete() const {
  return create && initialize && terminateDestroy && setOptionString && commandAsync && setPropertyAsync &&
         getProperty && observeProperty && waitEvent && setWakeupCallback && requestLogMessages && errorString &&
         free && renderContextCreate && renderContextSetUpdateCallback && renderContextRender &&
         renderContextReportSwap && renderContextFree;
}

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
    void* handle = openLibrary(name);
    if (!handle) continue;
    // A library without the render API (an old or a cut-down build) cannot show the picture.
    MpvApi api = resolveAll(handle);
    if (!api.complete()) {
      closeLibrary(handle);
      continue;
    }
    g_api = api;
    g_handle = handle;
    return;
  }
  printMissingNotice();
  throw kit::AppException(QStringLiteral("Cannot find or load libmpv"));
}

bool VideoLibrary::loaded() { return g_handle != nullptr; }
void* VideoLibrary::handle() { return g_handle; }
void* VideoLibrary::resolve(const char* symbol) { return g_handle ? symbolOf(g_handle, symbol) : nullptr; }

const MpvApi& VideoLibrary::api() {
  if (!g_handle) throw kit::AppException(QStringLiteral("The video library is not initialised"));
  return g_api;
}

void VideoLibrary::setBuiltInNamesForTesting(QStringList names) { builtInNames() = std::move(names); }

void VideoLibrary::resetForTesting() {
  // The library stays mapped (players of an earlier run may still use it); only the process's
  // record of it is forgotten.
  g_handle = nullptr;
}

}  // namespace platform
