#include "video_library.h"

#include <QFile>
#include <QLibrary>
#include <QSet>
#include <QString>

#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "kit/failure.h"
#include "kit/log.h"
#include "kit/startup_trace.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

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

#if defined(__linux__) && defined(MADV_PAGEOUT)
// A file mapped into the process, from /proc/self/smaps: its range, whether it can be written,
// and whether it holds pages of its own (written copies, such as relocated pointers).
struct Mapping {
  quintptr start = 0;
  quintptr end = 0;
  bool writable = true;
  bool anonymousPages = true;
  QByteArray path;
};

QList<Mapping> fileMappings() {
  QList<Mapping> mappings;
  QFile smaps(QStringLiteral("/proc/self/smaps"));
  if (!smaps.open(QIODevice::ReadOnly)) return mappings;
  bool current = false;
  for (const QByteArray& line : smaps.readAll().split('\n')) {
    // A range line: "<start>-<end> <perms> <offset> <dev> <inode> <path>"; then "Key: value" lines.
    const qsizetype dash = line.indexOf('-');
    const qsizetype space = line.indexOf(' ');
    if (dash > 0 && space > dash && !line.left(dash).contains(':')) {
      current = false;
      const qsizetype slash = line.indexOf(" /");
      bool okStart = false;
      bool okEnd = false;
      Mapping m{line.left(dash).toULongLong(&okStart, 16), line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16),
                line.mid(space + 1, 4).contains('w'), true, slash < 0 ? QByteArray() : line.mid(slash + 1)};
      if (okStart && okEnd && m.end > m.start && !m.path.isEmpty()) {
        mappings.append(m);
        current = true;
      }
    } else if (current && line.startsWith("Anonymous:")) {
      mappings.last().anonymousPages = line.mid(10).trimmed().split(' ').value(0).toLongLong() != 0;
    }
  }
  return mappings;
}

// Loading libmpv faults in pages of its few hundred libraries that nothing needs until a video
// plays (tens of MB of resident memory). The files mapped by the load are handed back: a range
// that cannot be written and holds no written copy is dropped from the process (its pages come
// back from the page cache on first use); any other is only offered to the kernel to reclaim,
// which never discards a written page.
class ReleaseNewMappings {
public:
  ReleaseNewMappings() {
    for (const Mapping& m : fileMappings()) m_before.insert(m.path);
  }
  void release() const {
    for (const Mapping& m : fileMappings()) {
      if (m_before.contains(m.path)) continue;
      const bool clean = !m.writable && !m.anonymousPages;
      madvise(reinterpret_cast<void*>(m.start), m.end - m.start, clean ? MADV_DONTNEED : MADV_PAGEOUT);
    }
  }

private:
  QSet<QByteArray> m_before;
};
#else
struct ReleaseNewMappings {
  void release() const {}
};
#endif

Loaded loadFirst(const QStringList& names) {
  const ReleaseNewMappings mapped;
  for (const QString& name : names) {
    auto library = std::make_unique<QLibrary>(name);
    if (!library->load()) continue;
    // A library without the render API (an old or a cut-down build) cannot show the picture.
    const MpvApi api = resolveAll(*library);
    if (!api.complete()) {
      library->unload();
      continue;
    }
    mapped.release();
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
  std::packaged_task<Loaded()> task([names = candidates()] {
    kit::traceStartup("video: early load begun");
    Loaded loaded = loadFirst(names);
    kit::traceStartup("video: early load ended");
    return loaded;
  });
  state().pending = task.get_future().share();
  std::thread(std::move(task)).detach();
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

void VideoLibrary::resetForTesting() {
  // The library stays mapped (players of an earlier run may still use it); only the process's
  // record of it is forgotten.
  if (state().pending.valid()) {
    if (QLibrary* library = state().pending.get().library) kept().push_back(library);
    state().pending = {};
  }
  state().library = nullptr;
}

}  // namespace platform
