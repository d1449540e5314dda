#include "video_library.h"

#include <QCoroFuture>
#include <QFuture>
#include <QLibrary>
#include <QPromise>
#include <QString>

#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "kit/failure.h"
#include "kit/log.h"
#include "kit/startup_trace.h"

namespace platform {

namespace {

struct Loaded {
  QLibrary* library = nullptr;
  MpvApi api;
};

// Every library loaded stays loaded and its QLibrary reachable: players of an earlier run (in
// tests) may use it until the process ends.
std::vector<QLibrary*>& kept() {
  static auto* libraries = new std::vector<QLibrary*>;
  return *libraries;
}

struct State {
  QLibrary* library = nullptr;
  MpvApi api;
  std::shared_future<Loaded> pending;  // a load begun on a worker
  QFuture<void> handedOver;            // finished once that load can be taken, for awaiting it
};

// Made on first use: the module's own static initialisation may begin a load.
State& state() {
  static auto* made = new State;
#if !defined(_WIN32)
  // A worker still loading when the process exits would run into the teardown of Qt's
  // library registry: exit waits for it. (Windows ends the other threads before it runs
  // static destructors, under the loader lock: waiting there would never end.)
  static const struct WaitAtExit {
    ~WaitAtExit() {
      if (made->pending.valid()) made->pending.wait();
    }
  } waitAtExit;
#endif
  return *made;
}

QStringList& builtInNames() {
  // One list for every platform: a name that is not of this system simply does not load.
  static QStringList names{QStringLiteral("libmpv-2.dll"), QStringLiteral("mpv-2.dll"), QStringLiteral("mpv-1.dll"),
                           QStringLiteral("libmpv.so.2"), QStringLiteral("libmpv.so.1")};
  return names;
}

template <class F>
void bind(QLibrary& library, F& slot, const char* symbol) {
  slot = reinterpret_cast<F>(library.resolve(symbol));
}

MpvApi resolveAll(QLibrary& handle) {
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

Loaded loadFirst(const QStringList& names) {
  for (const QString& name : names) {
    auto library = std::make_unique<QLibrary>(name);
    if (!library->load()) continue;
    // A library without the render API (an old or a cut-down build) cannot show the picture.
    const MpvApi api = resolveAll(*library);
    if (!api.complete()) {
      library->unload();
      continue;
    }
    return {library.release(), api};
  }
  return {};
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

void VideoLibrary::startLoading() {
  if (state().library || state().pending.valid()) return;
  auto result = std::make_shared<std::promise<Loaded>>();
  auto handedOver = std::make_shared<QPromise<void>>();
  handedOver->start();
  state().pending = result->get_future().share();
  state().handedOver = handedOver->future();
  std::thread([names = candidates(), result, handedOver] {
    kit::traceStartup("video: early load begun");
    Loaded loaded = loadFirst(names);
    kit::traceStartup("video: early load ended");
    result->set_value(loaded);
    handedOver->finish();
  }).detach();
}

QCoro::Task<> VideoLibrary::initialize() {
  // The thread goes on with its events (the window's first frames) while the worker loads.
  if (!state().library && state().pending.valid()) {
    const QFuture<void> handedOver = state().handedOver;
    co_await handedOver;
  }
  ensureInitialized();
}

void VideoLibrary::ensureInitialized() {
  if (state().library) return;
  Loaded loaded;
  if (state().pending.valid()) {
    loaded = state().pending.get();
    state().pending = {};
  } else {
    loaded = loadFirst(candidates());
  }
  if (!loaded.library) {
    printMissingNotice();
    throw kit::AppException(QStringLiteral("Cannot find or load libmpv"));
  }
  kept().push_back(loaded.library);
  state().api = loaded.api;
  state().library = loaded.library;
}

bool VideoLibrary::loaded() { return state().library != nullptr; }
QString VideoLibrary::fileName() { return state().library ? state().library->fileName() : QString(); }
void* VideoLibrary::resolve(const char* symbol) {
  return state().library ? reinterpret_cast<void*>(state().library->resolve(symbol)) : nullptr;
}

const MpvApi& VideoLibrary::api() {
  if (!state().library) throw kit::AppException(QStringLiteral("The video library is not initialised"));
  return state().api;
}

void VideoLibrary::setBuiltInNamesForTesting(QStringList names) { builtInNames() = std::move(names); }

void VideoLibrary::reset() {
  // The library stays mapped (players of an earlier run may still use it); only the process's
  // record of it is forgotten.
  if (state().pending.valid()) {
    if (QLibrary* library = state().pending.get().library) kept().push_back(library);
    state().pending = {};
  }
  state().library = nullptr;
}

}  // namespace platform
