// The C interface of engine.h over the Qt classes of this folder.
#include <QGuiApplication>
#include <QQuickWindow>

#include <cstdio>
#include <iostream>
#include <memory>

#include "application.h"
#include "log.h"
#include "engine/engine.h"
#include "engine_instance.h"
#include "messenger.h"
#include "view.h"

namespace {

// Owns what one EngineViewControllerRef stands for; either member may stay empty when making it
// failed, so the C functions below check before use.
struct Controller {
  std::unique_ptr<engine::View> view;
  std::unique_ptr<engine::Engine> engine;
};

// Each opaque handle is the C++ object's own address reinterpreted; nothing is checked beyond
// null, so a handle must come from this interface and still be alive.
Controller* controller(EngineViewControllerRef ref) { return reinterpret_cast<Controller*>(ref); }
engine::Engine* engineOf(EngineRef ref) { return reinterpret_cast<engine::Engine*>(ref); }
engine::View* viewOf(EngineViewRef ref) { return reinterpret_cast<engine::View*>(ref); }
engine::Registrar* registrarOf(EnginePluginRegistrarRef ref) {
  return reinterpret_cast<engine::Registrar*>(ref);
}

}  // namespace

extern "C" {

// Always returns a new Controller, so callers tell failures apart only through the getters. No
// application or a non-positive size leaves both members empty, and a null project leaves a view
// without an engine. The view is made first because the engine is given its address.
EngineViewControllerRef EngineViewControllerCreate(int width, int height,
                                                   const EngineProjectDesc* project) {
  auto* made = new Controller;
  if (!engine::ensureApplication()) {
    return reinterpret_cast<EngineViewControllerRef>(made);
  }
  if (width <= 0 || height <= 0) {
    qCWarning(engine::lcEngine, "engine: cannot make a view of %d x %d pixels", width, height);
    return reinterpret_cast<EngineViewControllerRef>(made);
  }
  made->view = std::make_unique<engine::View>(width, height);
  engine::traceStartup("engine: window made");
  if (!project) {
    qCWarning(engine::lcEngine, "engine: no project given");
  } else {
    made->engine = engine::Engine::create(made->view.get(), *project);
    engine::traceStartup("engine: QML engine made");
  }
  return reinterpret_cast<EngineViewControllerRef>(made);
}

void EngineViewControllerDestroy(EngineViewControllerRef ref) {
  Controller* c = controller(ref);
  if (!c) {
    return;
  }
  // The engine is shut down explicitly and goes before the view. It holds the view by raw pointer,
  // and its shutdown clears the view's frame observer and deletes the items in the view's window,
  // so the view must still exist then.
  if (c->engine) {
    c->engine->shutDown();
    c->engine.reset();
  }
  c->view.reset();
  delete c;
}

EngineRef EngineViewControllerGetEngine(EngineViewControllerRef ref) {
  Controller* c = controller(ref);
  return c ? reinterpret_cast<EngineRef>(c->engine.get()) : nullptr;
}

EngineViewRef EngineViewControllerGetView(EngineViewControllerRef ref) {
  Controller* c = controller(ref);
  return c ? reinterpret_cast<EngineViewRef>(c->view.get()) : nullptr;
}

void EngineViewControllerForceRedraw(EngineViewControllerRef ref) {
  Controller* c = controller(ref);
  if (c && c->view) {
    c->view->forceRedraw();
  }
}

bool EngineViewControllerHandleTopLevelWindowProc(EngineViewControllerRef, void*, unsigned int,
                                                  uintptr_t, intptr_t, intptr_t*) {
  return false;  // no Windows messages here
}

// winId() makes the platform window on demand, so asking before the view is shown still gives an
// id; a null view gives 0.
uintptr_t EngineViewGetNativeWindow(EngineViewRef ref) {
  engine::View* view = viewOf(ref);
  return view ? static_cast<uintptr_t>(view->window()->winId()) : 0;
}

void EngineSetNextFrameCallback(EngineRef ref, EngineVoidCallback callback, void* user_data) {
  if (engine::Engine* e = engineOf(ref)) {
    e->setNextFrameCallback(callback, user_data);
  }
}

void EngineReloadSystemFonts(EngineRef ref) {
  if (engine::Engine* e = engineOf(ref)) {
    e->reloadSystemFonts();
  }
}

// A null name yields null rather than a registrar filed under some key.
EnginePluginRegistrarRef EngineGetPluginRegistrar(EngineRef ref, const char* plugin_name) {
  engine::Engine* e = engineOf(ref);
  if (!e || !plugin_name) {
    return nullptr;
  }
  return reinterpret_cast<EnginePluginRegistrarRef>(e->registrar(plugin_name));
}

unsigned int EngineGetDpiForMonitor(void*) { return engine::primaryScreenDpi(); }

void EngineResyncOutputStreams(void) {
  // Turning synchronisation back on makes std::cout and std::cerr write through the C streams;
  // both sides are then flushed so nothing buffered on either is left behind.
  std::ios_base::sync_with_stdio(true);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
}

EngineMessengerRef EnginePluginRegistrarGetMessenger(EnginePluginRegistrarRef ref) {
  engine::Registrar* r = registrarOf(ref);
  return r ? r->engine()->messenger().ref() : nullptr;
}

EngineViewRef EnginePluginRegistrarGetView(EnginePluginRegistrarRef ref) {
  engine::Registrar* r = registrarOf(ref);
  return r ? reinterpret_cast<EngineViewRef>(r->engine()->view()) : nullptr;
}

void EngineMessengerSetHandler(EngineMessengerRef ref, const char* channel,
                               EngineMessageHandler handler, void* user_data) {
  if (engine::Messenger* m = engine::Messenger::fromRef(ref); m && channel) {
    m->setHandler(channel, handler, user_data);
  }
}

void EngineMessengerSend(EngineMessengerRef ref, const char* channel, const uint8_t* message,
                         size_t message_size, EngineReplyCallback reply_callback,
                         void* user_data) {
  engine::Messenger* m = engine::Messenger::fromRef(ref);
  if (!m || !channel) {
    engine::Messenger::replyNothingLater(reply_callback, user_data);  // nobody can answer
    return;
  }
  // The bytes are copied before the call returns, so the caller may free its buffer at once; a
  // null pointer or zero size sends an empty message.
  std::vector<uint8_t> bytes;
  if (message && message_size) bytes.assign(message, message + message_size);
  m->send(channel, std::move(bytes), reply_callback, user_data);
}

void EngineMessengerSendResponse(EngineMessengerRef ref, EngineResponseHandle response,
                                 const uint8_t* reply, size_t reply_size) {
  engine::Messenger* m = engine::Messenger::fromRef(ref);
  if (!m) {
    return;  // the engine is gone; its callers were settled when it shut down
  }
  std::vector<uint8_t> bytes;
  if (reply && reply_size) bytes.assign(reply, reply + reply_size);
  m->respond(response, std::move(bytes));
}

void EngineMessengerPostResponse(EngineMessengerRef ref, EngineResponseHandle response,
                                 const uint8_t* reply, size_t reply_size) {
  // The bytes are copied on the calling thread, which may be any thread; the ref is passed on
  // unresolved to the static postResponse.
  std::vector<uint8_t> bytes;
  if (reply && reply_size) bytes.assign(reply, reply + reply_size);
  engine::Messenger::postResponse(ref, response, std::move(bytes));
}

void EngineViewSetTopLevel(EngineViewRef ref, const char* title, int x, int y) {
  if (engine::View* view = viewOf(ref)) {
    view->makeTopLevel(title, x, y);
  }
}

void EngineViewShow(EngineViewRef ref) {
  if (engine::View* view = viewOf(ref)) {
    view->show();
  }
}

// Makes the application if needed, so the loop can run even when no controller was created;
// returns 1 when a non-GUI core application already exists.
int EngineRunEventLoop(void) {
  if (!engine::ensureApplication()) {
    return 1;
  }
  return QGuiApplication::exec();
}

}  // extern "C"
