/*
 * The UI engine's C interface. Plain C so that the Windows host builds with mingw without Qt.
 * Every path and text crosses it as UTF-8. All calls are made on the thread that made the first
 * view controller (the UI thread), except EngineMessengerPostResponse.
 */
#ifndef BRENVALE_ENGINE_ENGINE_H
#define BRENVALE_ENGINE_ENGINE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#  if defined(ENGINE_BUILDING_LIBRARY)
#    define ENGINE_EXPORT __declspec(dllexport)
#  else
#    define ENGINE_EXPORT __declspec(dllimport)
#  endif
#else
#  define ENGINE_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct EngineViewControllerOpaque* EngineViewControllerRef;
typedef struct EngineOpaque* EngineRef;
typedef struct EngineViewOpaque* EngineViewRef;
typedef struct EnginePluginRegistrarOpaque* EnginePluginRegistrarRef;
typedef struct EngineMessengerOpaque* EngineMessengerRef;

/* What the engine is made from. Relative paths are resolved against the folder of the running
 * program. An empty or null entry_routine runs the module's default entry routine "main". */
typedef struct {
  const char* asset_folder;
  const char* icu_data_file;
  const char* module_file;
  const char* entry_routine;
  const char* const* entry_arguments;
  size_t entry_argument_count;
} EngineProjectDesc;

/* Name of the asset folder inside the project folder. */
#define ENGINE_ASSET_FOLDER_NAME "app_assets"

/* The symbol an application module exports for entry routine NAME is ENGINE_ENTRY_PREFIX NAME,
 * e.g. "engine_entry_main". Its type is EngineEntryRoutine (engine/app_binding.h). */
#define ENGINE_ENTRY_PREFIX "engine_entry_"

/* ---- view controller ---------------------------------------------------------------------- */

/* Creates the engine from the project (loads module_file, runs the entry routine with the
 * entry arguments) and a view of width x height physical pixels. Never returns null; on failure
 * the controller lacks its engine or its view (see the getters). The view starts hidden. */
ENGINE_EXPORT EngineViewControllerRef EngineViewControllerCreate(int width, int height,
                                                                 const EngineProjectDesc* project);
/* Releases the controller with its view and engine; the application module stops. */
ENGINE_EXPORT void EngineViewControllerDestroy(EngineViewControllerRef controller);
/* Null when the engine could not be made. */
ENGINE_EXPORT EngineRef EngineViewControllerGetEngine(EngineViewControllerRef controller);
/* Null when the view could not be made. */
ENGINE_EXPORT EngineViewRef EngineViewControllerGetView(EngineViewControllerRef controller);
/* The engine draws a new frame and the view is repainted, also while the view is hidden. */
ENGINE_EXPORT void EngineViewControllerForceRedraw(EngineViewControllerRef controller);
/* Offers a top-level window message to the view first. Returns true when the view handled it,
 * with its result in *result. (Windows messages; elsewhere nothing is handled.) */
ENGINE_EXPORT bool EngineViewControllerHandleTopLevelWindowProc(EngineViewControllerRef controller,
                                                                void* hwnd, unsigned int message,
                                                                uintptr_t wparam, intptr_t lparam,
                                                                intptr_t* result);

/* ---- view --------------------------------------------------------------------------------- */

/* The view's native window: an HWND on Windows, the X11/platform window id elsewhere. */
ENGINE_EXPORT uintptr_t EngineViewGetNativeWindow(EngineViewRef view);

/* ---- engine ------------------------------------------------------------------------------- */

typedef void (*EngineVoidCallback)(void* user_data);

/* One-shot: runs once after the engine has drawn its next frame. Setting one replaces the one
 * set before; a null callback clears it. */
ENGINE_EXPORT void EngineSetNextFrameCallback(EngineRef engine, EngineVoidCallback callback,
                                              void* user_data);
ENGINE_EXPORT void EngineReloadSystemFonts(EngineRef engine);
/* The registrar kept for a plugin registration name; the same registrar for the same name. */
ENGINE_EXPORT EnginePluginRegistrarRef EngineGetPluginRegistrar(EngineRef engine,
                                                               const char* plugin_name);

/* ---- process-wide --------------------------------------------------------------------------- */

/* Dots per inch of a monitor (an HMONITOR on Windows, ignored elsewhere); 96 is 100 %. */
ENGINE_EXPORT unsigned int EngineGetDpiForMonitor(void* monitor);
/* Re-synchronises the engine's own output streams with the process's stdout and stderr. */
ENGINE_EXPORT void EngineResyncOutputStreams(void);

/* ---- plugin registrar ---------------------------------------------------------------------- */

ENGINE_EXPORT EngineMessengerRef EnginePluginRegistrarGetMessenger(EnginePluginRegistrarRef registrar);
ENGINE_EXPORT EngineViewRef EnginePluginRegistrarGetView(EnginePluginRegistrarRef registrar);

/* ---- messenger: named channels ------------------------------------------------------------
 * A message is bytes; the app and the plugins speak compact JSON method calls:
 *   call  {"method": "name", "args": <any JSON>}
 *   reply {"result": <any JSON>}  or  {"error": {"code": "...", "message": "..."|null,
 *                                                  "details": <any JSON>}}
 * A reply of zero bytes means nobody answered. Delivery always goes through the event loop:
 * a handler never runs inside EngineMessengerSend, and a reply callback never runs inside the
 * handler's EngineMessengerSendResponse. */

typedef struct EngineResponseHandleOpaque* EngineResponseHandle;

typedef void (*EngineMessageHandler)(EngineMessengerRef messenger, const char* channel,
                                     const uint8_t* message, size_t message_size,
                                     EngineResponseHandle response, void* user_data);
typedef void (*EngineReplyCallback)(const uint8_t* reply, size_t reply_size, void* user_data);

/* Sets (or with a null handler removes) the handler of a channel; one handler per channel. */
ENGINE_EXPORT void EngineMessengerSetHandler(EngineMessengerRef messenger, const char* channel,
                                             EngineMessageHandler handler, void* user_data);
/* Sends a message; reply_callback (may be null) later gets the reply, zero bytes when the
 * channel has no handler or the handler answered with nothing. */
ENGINE_EXPORT void EngineMessengerSend(EngineMessengerRef messenger, const char* channel,
                                       const uint8_t* message, size_t message_size,
                                       EngineReplyCallback reply_callback, void* user_data);
/* Answers a received message exactly once; reply null or reply_size 0 answers with nothing. */
ENGINE_EXPORT void EngineMessengerSendResponse(EngineMessengerRef messenger,
                                               EngineResponseHandle response,
                                               const uint8_t* reply, size_t reply_size);
/* The same answer from any thread, for a plugin whose work must not hold up the UI thread: the
 * bytes are copied and the answer is posted to the UI thread, where it is given as by
 * EngineMessengerSendResponse. An answer that arrives after the engine has shut down is
 * dropped (its caller got its reply when the engine went). */
ENGINE_EXPORT void EngineMessengerPostResponse(EngineMessengerRef messenger,
                                               EngineResponseHandle response,
                                               const uint8_t* reply, size_t reply_size);

/* ---- runner support (the Linux runner; the Windows host uses its own window) ---------------- */

/* Makes the view a top-level window with the title at (x, y) in logical pixels, still hidden. */
ENGINE_EXPORT void EngineViewSetTopLevel(EngineViewRef view, const char* title, int x, int y);
ENGINE_EXPORT void EngineViewShow(EngineViewRef view);
/* Runs the event loop until the last top-level view is closed; returns the loop's exit code. */
ENGINE_EXPORT int EngineRunEventLoop(void);

#ifdef __cplusplus
}
#endif

#endif
