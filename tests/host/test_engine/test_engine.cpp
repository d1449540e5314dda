// An engine.dll for the host's tests: plain Win32 child windows in place of the UI engine. It
// records what the host asks of it in the file named by BRENVALE_TEST_ENGINE_LOG, one line per
// call, and takes its orders from environment variables read at each call:
//   BRENVALE_TEST_ENGINE_FAIL            "engine" or "view": that part of the controller is missing
//   BRENVALE_TEST_ENGINE_DPI             the DPI reported for every monitor
//   BRENVALE_TEST_ENGINE_HANDLE          "message=result[,message=result...]" (decimal or 0x hex):
//                                        the view handles those top-level messages
//   BRENVALE_TEST_ENGINE_FRAME_ON_CREATE "1": the first frame is drawn while the controller is made
//   BRENVALE_TEST_ENGINE_CLOSE_WHEN_SHOWN "1": after a frame that leaves the top-level window
//                                        visible, WM_CLOSE is posted to it
//   BRENVALE_TEST_ENGINE_SHOWN_EVENT     an event name: set after a frame that leaves the top-level
//                                        window visible
//   BRENVALE_TEST_ENGINE_CONSOLE_TEXT    a token: when the controller is made, lines "<token> handle"
//                                        (the standard output handle), "<token> stdout stream",
//                                        "<token> stderr stream" (the C streams), "<token>
//                                        descriptor 1" and "<token> descriptor 2" are written, then
//                                        kConsoleWrittenMarker goes to the debugger
// Read once, when the program loads the engine (before its entry point runs):
//   BRENVALE_TEST_ENGINE_COM_FIRST       "mta": the main thread enters the multi-threaded apartment
//   BRENVALE_TEST_ENGINE_FAIL_REOPEN     "stdout", "stderr" or "both": the program's reopening of
//                                        that stream on "CONOUT$" is sent to a path that cannot be
//                                        opened, so that the C run-time's own failure (which closes
//                                        the stream) follows
// A frame is drawn on ForceRedraw (deferred through a posted message), on the registered message
// "BrenvaleTestEngineFrame" sent to the view window, and on WM_PAINT of the view window.
// Besides the calls it logs the COM apartment of the thread that makes the controller
// ("apartment ...", and "exit apartment ..." when the process ends), the monitor handle of each
// DPI query ("dpi_monitor 0x...") and whether the process has a console ("console 0|1").
#define ENGINE_BUILDING_LIBRARY
#include <engine/engine.h>

#include <windows.h>
#include <objbase.h>
#include <shellscalingapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine_orders.h"
#include "import_patch.h"

// Declared ahead so that EngineOpaque can hold a pointer to the messenger before the messenger's
// channel map is defined.
struct EngineMessengerOpaque;

// EngineGetPluginRegistrar creates one of these per plugin name, and the engine's registrars map
// owns it. It holds only a back pointer, through which the messenger and the view are reached.
struct EnginePluginRegistrarOpaque {
  EngineOpaque* engine = nullptr;
};

struct EngineViewOpaque {
  HWND window = nullptr;
};

// Holds the state behind an EngineRef. The next-frame callback and its user data are one-shot, and
// frames counts every drawn frame for the log. view points at the controller's view but does not
// own it. messenger is allocated when the controller is created and deleted only by
// EngineViewControllerDestroy.
struct EngineOpaque {
  EngineVoidCallback next_frame_callback = nullptr;
  void* next_frame_user_data = nullptr;
  int frames = 0;
  EngineViewOpaque* view = nullptr;
  std::map<std::string, std::unique_ptr<EnginePluginRegistrarOpaque>> registrars;
  EngineMessengerOpaque* messenger = nullptr;
};

// Owns the engine and the view. Either one stays null when BRENVALE_TEST_ENGINE_FAIL names it.
struct EngineViewControllerOpaque {
  std::unique_ptr<EngineOpaque> engine;
  std::unique_ptr<EngineViewOpaque> view;
};

// ParkingProcedure allocates one per delivered message, and EngineMessengerSendResponse deletes
// it. A handle can therefore be answered only once.
struct EngineResponseHandleOpaque {
  EngineReplyCallback reply_callback = nullptr;
  void* user_data = nullptr;
};

// A registered handler and its user data, keyed by channel name. Setting the same channel again
// replaces the entry.
struct Channel {
  EngineMessageHandler handler = nullptr;
  void* user_data = nullptr;
};

struct EngineMessengerOpaque {
  std::map<std::string, Channel> channels;
};

namespace {

constexpr const wchar_t kViewClassName[] = L"BRENVALE_TEST_ENGINE_VIEW";
constexpr const wchar_t kParkingClassName[] = L"BRENVALE_TEST_ENGINE_PARKING";
// These private messages only need to be unique within the two classes registered here. The first
// draws a frame on the view. The other two carry a heap-allocated PendingMessage or PendingReply
// pointer in lParam to the parking window, which takes ownership of it.
constexpr UINT kDrawFrameMessage = WM_APP + 1;
constexpr UINT kDeliverMessage = WM_APP + 2;
constexpr UINT kDeliverReply = WM_APP + 3;

// Set in DllMain, so that the window classes and windows belong to this DLL rather than to the
// host executable.
HMODULE this_module = nullptr;
// There is one parking window per process, created on the first controller creation. It is the
// parent of every view until EngineViewSetTopLevel, and it is the target of all messenger posts.
HWND parking_window = nullptr;

std::string Environment(const char* name) {
  char buffer[1024];
  const DWORD length = ::GetEnvironmentVariableA(name, buffer, sizeof(buffer));
  // Returns empty for an unset variable, and also for a value of 1024 characters or more. In that
  // case GetEnvironmentVariableA returns the size it needs, which is at least the buffer size, so
  // an over-long order acts as if it were absent.
  if (length == 0 || length >= sizeof(buffer)) {
    return std::string();
  }
  return std::string(buffer, length);
}

void Log(const std::string& line) {
  const std::string path = Environment("BRENVALE_TEST_ENGINE_LOG");
  // The path is read on each call, so nothing is logged while the variable is unset, and a test
  // can point the log elsewhere between calls.
  if (path.empty()) {
    return;
  }
  // Opened for each line, so that a reader sees every line written so far; through the system
  // rather than the C run-time, which is shut down before the last line (at process exit).
  HANDLE file = ::CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return;
  }
  const std::string text = line + "\n";
  DWORD written = 0;
  ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  ::CloseHandle(file);
}

// Returns the calling thread's COM apartment as text. Any failure of CoGetApartmentType is logged
// as "none", and an unknown type is logged as its number.
std::string Apartment() {
  APTTYPE type = APTTYPE_CURRENT;
  APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
  if (FAILED(::CoGetApartmentType(&type, &qualifier))) {
    return "none";
  }
  switch (type) {
    case APTTYPE_MAINSTA: return "main-sta";
    case APTTYPE_STA: return "sta";
    case APTTYPE_MTA: return "mta";
    case APTTYPE_NA: return "na";
    default: return std::to_string(static_cast<int>(type));
  }
}

// CONOUT$ names the process's console itself, not whatever the standard handles were redirected
// to. Opening it therefore tests whether a console is attached.
bool HasConsole() {
  HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                 nullptr);
  if (console == INVALID_HANDLE_VALUE) {
    return false;
  }
  ::CloseHandle(console);
  return true;
}

// Writes through four layers in turn: the raw standard output handle, the C stdout and stderr
// streams, and the low-level descriptors 1 and 2. Each stream is flushed immediately, so all text
// has left before the debugger marker is sent.
void WriteConsoleLines(const std::string& token) {
  HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  // A null or invalid handle means there is no standard output. Only the handle line is skipped,
  // and the remaining lines are still attempted.
  if (output != nullptr && output != INVALID_HANDLE_VALUE) {
    const std::string line = token + " handle\r\n";
    DWORD written = 0;
    ::WriteFile(output, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  std::fputs((token + " stdout stream\n").c_str(), stdout);
  std::fflush(stdout);
  std::fputs((token + " stderr stream\n").c_str(), stderr);
  std::fflush(stderr);
  // _write goes below the C stream buffers, so these lines show where descriptors 1 and 2 lead
  // regardless of what the FILE streams point at.
  for (int descriptor : {1, 2}) {
    const std::string line = token + " descriptor " + std::to_string(descriptor) + "\n";
    _write(descriptor, line.data(), static_cast<unsigned int>(line.size()));
  }
  ::OutputDebugStringA(kEngineConsoleWrittenMarker);
}

// ---- the failing reopen ------------------------------------------------------------------------

using ReopenFunction = errno_t(__cdecl*)(FILE** file, const char* path, const char* mode,
                                         FILE* stream);
// OrderFailingReopen fills these from DllMain, and afterwards ReopenThatMayFail only reads them. A
// FAIL_REOPEN value longer than the buffer is truncated and then matches none of the three
// choices.
ReopenFunction real_reopen = nullptr;
char failing_reopen[16] = "";
char unopenable_path[MAX_PATH + 64] = "";

// Only a reopen of stdout or stderr onto exactly "CONOUT$", for the stream or streams ordered, is
// pointed at unopenable_path; every other call goes through unchanged. For example, with "stderr",
// freopen_s(&f, "CONOUT$", "w", stdout) succeeds, while the same call for stderr fails.
errno_t __cdecl ReopenThatMayFail(FILE** file, const char* path, const char* mode, FILE* stream) {
  const bool both = std::strcmp(failing_reopen, "both") == 0;
  const bool fail = path != nullptr && std::strcmp(path, "CONOUT$") == 0 &&
                    ((stream == stdout && (both || std::strcmp(failing_reopen, "stdout") == 0)) ||
                     (stream == stderr && (both || std::strcmp(failing_reopen, "stderr") == 0)));
  return real_reopen(file, fail ? unopenable_path : path, mode, stream);
}

// Patches only the main executable's import of freopen_s from msvcrt.dll, and does so before the
// entry point runs. If that import is not found, nothing is replaced and real_reopen stays null.
void OrderFailingReopen(const std::string& which) {
  std::snprintf(failing_reopen, sizeof(failing_reopen), "%s", which.c_str());
  char temp[MAX_PATH] = "";
  ::GetTempPathA(MAX_PATH, temp);
  // The path lies inside a folder that nothing here creates, so opening it fails.
  std::snprintf(unopenable_path, sizeof(unopenable_path),
                "%sbrenvale-test-engine-no-such-folder\\output", temp);
  real_reopen = reinterpret_cast<ReopenFunction>(PatchImport(
      ::GetModuleHandleW(nullptr), "msvcrt.dll", "freopen_s",
      reinterpret_cast<void*>(&ReopenThatMayFail)));
}

// Quotes a string for the log. A null pointer is written as (null), and every control byte,
// non-ASCII byte or double quote becomes \xNN. For example, a"b is logged as "a\x22b".
std::string Quoted(const char* text) {
  if (text == nullptr) {
    return "(null)";
  }
  std::string result = "\"";
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    if (*c < 0x20 || *c >= 0x7f || *c == '"') {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\x%02x", *c);
      result += escaped;
    } else {
      result += static_cast<char>(*c);
    }
  }
  return result + "\"";
}

// Prints at least four zero-padded hex digits. For example, WM_CLOSE (16) is logged as 0x0010, and
// larger values use more digits.
std::string Hex(unsigned long long value) {
  char text[32];
  std::snprintf(text, sizeof(text), "0x%04llx", value);
  return text;
}

// The result the view gives for `message`, when BRENVALE_TEST_ENGINE_HANDLE names it.
bool HandledResult(unsigned int message, intptr_t* result) {
  // Parses each comma-separated "message=result" pair with base 0, so decimal, 0x hex and
  // leading-zero octal all work. The first pair whose message matches wins, and pairs without '='
  // are skipped. For example, with "0x10=0,274=5", message 274 skips 16, matches the second pair
  // and returns true with result 5.
  const std::string orders = Environment("BRENVALE_TEST_ENGINE_HANDLE");
  size_t start = 0;
  while (start < orders.size()) {
    size_t end = orders.find(',', start);
    if (end == std::string::npos) {
      end = orders.size();
    }
    const std::string order = orders.substr(start, end - start);
    const size_t equals = order.find('=');
    if (equals != std::string::npos &&
        std::strtoul(order.substr(0, equals).c_str(), nullptr, 0) == message) {
      *result = static_cast<intptr_t>(std::strtoll(order.substr(equals + 1).c_str(), nullptr, 0));
      return true;
    }
    // end + 1 steps past the comma. After the last pair it lands beyond the end of the string,
    // which ends the loop.
    start = end + 1;
  }
  return false;
}

// Registered once, on first use. Every process that registers the same name gets the same number,
// so a test can send this message to the view window from outside.
UINT FrameMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"BrenvaleTestEngineFrame");
  return message;
}

// A view still under the parking window counts as hidden, so "visible" here means the view is
// embedded in a shown window other than the parking window.
bool TopLevelVisible(HWND view_window) {
  HWND root = ::GetAncestor(view_window, GA_ROOT);
  return root != nullptr && root != parking_window && ::IsWindowVisible(root);
}

// Logs one "frame" line per draw. Top-level visibility is sampled before and after the one-shot
// callback, so a test can tell whether the callback itself showed the window. The shown-event and
// close orders act only when the window is visible afterwards.
void DrawFrame(EngineOpaque* engine) {
  ++engine->frames;
  HWND window = engine->view != nullptr ? engine->view->window : nullptr;
  const bool visible_before = window != nullptr && TopLevelVisible(window);
  // One-shot: cleared before it runs, so that it may set the next one.
  EngineVoidCallback callback = engine->next_frame_callback;
  void* user_data = engine->next_frame_user_data;
  engine->next_frame_callback = nullptr;
  engine->next_frame_user_data = nullptr;
  if (callback != nullptr) {
    callback(user_data);
  }
  const bool visible_after = window != nullptr && TopLevelVisible(window);
  Log("frame " + std::to_string(engine->frames) +
      " callback=" + (callback != nullptr ? "1" : "0") +
      " visible_before=" + (visible_before ? "1" : "0") +
      " visible_after=" + (visible_after ? "1" : "0"));
  const std::string shown_event = Environment("BRENVALE_TEST_ENGINE_SHOWN_EVENT");
  if (visible_after && !shown_event.empty()) {
    // If no event of that name exists, OpenEventA gives null and nothing happens, because this
    // code only opens events and never creates one.
    if (HANDLE event = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, shown_event.c_str())) {
      ::SetEvent(event);
      ::CloseHandle(event);
    }
  }
  // WM_CLOSE is sent to the root window, which is the host's top-level window, and is posted so
  // that it arrives after this frame returns. Each visible frame posts one while the order is set.
  if (visible_after && Environment("BRENVALE_TEST_ENGINE_CLOSE_WHEN_SHOWN") == "1") {
    ::PostMessageW(::GetAncestor(window, GA_ROOT), WM_CLOSE, 0, 0);
  }
}

// Holds copies of the channel name and the payload, because the sender's buffers need not outlive
// EngineMessengerSend. ParkingProcedure frees it once the message is delivered.
struct PendingMessage {
  EngineMessengerOpaque* messenger;
  std::string channel;
  std::vector<uint8_t> message;
  EngineReplyCallback reply_callback;
  void* user_data;
};

// Holds an owned copy of the reply, which ParkingProcedure frees after calling the callback.
struct PendingReply {
  EngineReplyCallback reply_callback;
  void* user_data;
  std::vector<uint8_t> reply;
};

// The engine pointer is read from GWLP_USERDATA. It is set only when the controller has an engine
// and is cleared before the window is destroyed, so a view without an engine paints white but
// never draws a frame.
LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* engine = reinterpret_cast<EngineOpaque*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (engine != nullptr && (message == kDrawFrameMessage || message == FrameMessage())) {
    DrawFrame(engine);
    return 0;
  }
  // BeginPaint/EndPaint validate the dirty region; without them, Windows would keep sending
  // WM_PAINT.
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window, &paint);
    ::FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::EndPaint(window, &paint);
    if (engine != nullptr) {
      DrawFrame(engine);
    }
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

// Delivers messenger traffic through the event loop, never inside the call that sent it.
LRESULT CALLBACK ParkingProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kDeliverMessage) {
    // The unique_ptr takes ownership of the posted PendingMessage, so it is freed on every path
    // through this branch.
    std::unique_ptr<PendingMessage> pending(reinterpret_cast<PendingMessage*>(lparam));
    auto found = pending->messenger->channels.find(pending->channel);
    auto* response = new EngineResponseHandleOpaque{pending->reply_callback, pending->user_data};
    // An unknown channel, or one without a handler, is still answered with an empty reply, so the
    // sender's reply callback, if there is one, is still called.
    if (found == pending->messenger->channels.end() || found->second.handler == nullptr) {
      EngineMessengerSendResponse(pending->messenger, response, nullptr, 0);
    } else {
      // The handler is looked up at delivery time, not at send time. The response handle it
      // receives is freed only when it is answered through EngineMessengerSendResponse or
      // EngineMessengerPostResponse.
      found->second.handler(pending->messenger, pending->channel.c_str(),
                            pending->message.data(), pending->message.size(), response,
                            found->second.user_data);
    }
    return 0;
  }
  if (message == kDeliverReply) {
    std::unique_ptr<PendingReply> pending(reinterpret_cast<PendingReply*>(lparam));
    // A null reply callback means the sender wants no reply, so the copied data is simply freed.
    if (pending->reply_callback != nullptr) {
      pending->reply_callback(pending->reply.data(), pending->reply.size(), pending->user_data);
    }
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

// Returns early while the parking window still exists, so the classes are registered and the
// window is created only on the first call.
void EnsureWindowClasses() {
  if (parking_window != nullptr && ::IsWindow(parking_window)) {
    return;
  }
  WNDCLASSW view_class{};
  view_class.lpfnWndProc = ViewProcedure;
  view_class.hInstance = this_module;
  view_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  view_class.lpszClassName = kViewClassName;
  ::RegisterClassW(&view_class);
  WNDCLASSW parking_class{};
  parking_class.lpfnWndProc = ParkingProcedure;
  parking_class.hInstance = this_module;
  parking_class.lpszClassName = kParkingClassName;
  ::RegisterClassW(&parking_class);
  // Holds views until the host embeds them, and carries messenger traffic.
  parking_window = ::CreateWindowExW(0, kParkingClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 1, 1,
                                     nullptr, nullptr, this_module, nullptr);
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    this_module = instance;
    // Puts the thread that loads the DLL into the multi-threaded apartment before any host code
    // runs, so the host's own later COM setup on that thread finds the apartment already chosen.
    if (Environment("BRENVALE_TEST_ENGINE_COM_FIRST") == "mta") {
      ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    }
    const std::string failing = Environment("BRENVALE_TEST_ENGINE_FAIL_REOPEN");
    if (!failing.empty()) {
      OrderFailingReopen(failing);
    }
  } else if (reason == DLL_PROCESS_DETACH) {
    // After the program's entry point has returned: what it left of COM on its main thread.
    Log("exit apartment " + Apartment());
  }
  return TRUE;
}

// Logs the request, the project fields, and the creating thread's apartment and console state, and
// writes the console lines if ordered. It then builds the controller under the FAIL order. The
// view starts as a visible child of the parking window, width by height in size, and is linked to
// the engine only when both exist.
ENGINE_EXPORT EngineViewControllerRef EngineViewControllerCreate(int width, int height,
                                                                 const EngineProjectDesc* project) {
  Log("create width=" + std::to_string(width) + " height=" + std::to_string(height));
  Log("asset_folder=" + Quoted(project->asset_folder));
  Log("icu_data_file=" + Quoted(project->icu_data_file));
  Log("module_file=" + Quoted(project->module_file));
  Log("entry_routine=" + Quoted(project->entry_routine));
  Log("entry_argument_count=" + std::to_string(project->entry_argument_count));
  // Reads entry_argument_count items from entry_arguments, quoting each one. A null entry is
  // logged as (null).
  for (size_t i = 0; i < project->entry_argument_count; ++i) {
    Log("entry_argument[" + std::to_string(i) + "]=" + Quoted(project->entry_arguments[i]));
  }

  Log("apartment " + Apartment());
  Log(std::string("console ") + (HasConsole() ? "1" : "0"));
  const std::string console_text = Environment("BRENVALE_TEST_ENGINE_CONSOLE_TEXT");
  if (!console_text.empty()) {
    WriteConsoleLines(console_text);
  }

  EnsureWindowClasses();
  // Allocated here and freed only by EngineViewControllerDestroy.
  auto* controller = new EngineViewControllerOpaque();
  const std::string fail = Environment("BRENVALE_TEST_ENGINE_FAIL");
  // Any value other than "engine" or "view", including none, creates both parts.
  if (fail != "engine") {
    controller->engine = std::make_unique<EngineOpaque>();
    controller->engine->messenger = new EngineMessengerOpaque();
  }
  if (fail != "view") {
    controller->view = std::make_unique<EngineViewOpaque>();
    controller->view->window =
        ::CreateWindowExW(0, kViewClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                          parking_window, nullptr, this_module, nullptr);
    if (controller->engine != nullptr) {
      controller->engine->view = controller->view.get();
      ::SetWindowLongPtrW(controller->view->window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(controller->engine.get()));
    }
  }
  // A frame needs both parts. This one runs inside the create call, while the view's root is still
  // the parking window, so it logs visible_before=0 and visible_after=0.
  if (controller->engine != nullptr && controller->view != nullptr &&
      Environment("BRENVALE_TEST_ENGINE_FRAME_ON_CREATE") == "1") {
    DrawFrame(controller->engine.get());
  }
  Log(std::string("created engine=") + (controller->engine ? "1" : "0") +
      " view=" + (controller->view ? "1" : "0"));
  return controller;
}

ENGINE_EXPORT void EngineViewControllerDestroy(EngineViewControllerRef controller) {
  // Whether the host's message loop was already told to end.
  MSG quit;
  // PM_NOREMOVE leaves WM_QUIT queued for the host.
  const bool quit_pending = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
  Log(std::string("destroy quit_pending=") + (quit_pending ? "1" : "0"));
  // USERDATA is cleared first so that messages sent while the window is being destroyed cannot
  // reach an engine that is about to be freed.
  if (controller->view != nullptr && ::IsWindow(controller->view->window)) {
    ::SetWindowLongPtrW(controller->view->window, GWLP_USERDATA, 0);
    ::DestroyWindow(controller->view->window);
  }
  if (controller->engine != nullptr) {
    // The messenger is held by a raw pointer, so it is deleted explicitly here. Registrars and the
    // view are freed along with the controller's unique_ptr members.
    delete controller->engine->messenger;
  }
  delete controller;
}

// Null when the FAIL order was "engine".
ENGINE_EXPORT EngineRef EngineViewControllerGetEngine(EngineViewControllerRef controller) {
  return controller->engine.get();
}

// Null when the FAIL order was "view".
ENGINE_EXPORT EngineViewRef EngineViewControllerGetView(EngineViewControllerRef controller) {
  return controller->view.get();
}

// The frame is posted rather than drawn at once, so it happens in the host's message loop after
// this call returns. With no view, only the log line remains.
ENGINE_EXPORT void EngineViewControllerForceRedraw(EngineViewControllerRef controller) {
  Log("force_redraw");
  if (controller->view != nullptr) {
    ::PostMessageW(controller->view->window, kDrawFrameMessage, 0, 0);
  }
}

// Only BRENVALE_TEST_ENGINE_HANDLE decides the outcome. *result is written only when the message
// is handled, so otherwise the caller's value is left untouched.
ENGINE_EXPORT bool EngineViewControllerHandleTopLevelWindowProc(EngineViewControllerRef controller,
                                                                void* hwnd, unsigned int message,
                                                                uintptr_t wparam, intptr_t lparam,
                                                                intptr_t* result) {
  (void)controller;
  (void)hwnd;
  (void)lparam;
  intptr_t handled_result = 0;
  const bool handled = HandledResult(message, &handled_result);
  Log("offer " + Hex(message) + " wparam=" + std::to_string(wparam) +
      (handled ? " handled=" + std::to_string(handled_result) : std::string()));
  if (handled) {
    *result = handled_result;
  }
  return handled;
}

// Returns the HWND as an integer, which the caller casts back.
ENGINE_EXPORT uintptr_t EngineViewGetNativeWindow(EngineViewRef view) {
  return reinterpret_cast<uintptr_t>(view->window);
}

// Replaces any callback that has not yet run, and a null callback clears it. The next DrawFrame
// takes the stored callback and resets it to null.
ENGINE_EXPORT void EngineSetNextFrameCallback(EngineRef engine, EngineVoidCallback callback,
                                              void* user_data) {
  Log(std::string("next_frame_callback ") + (callback != nullptr ? "set" : "cleared"));
  engine->next_frame_callback = callback;
  engine->next_frame_user_data = user_data;
}

ENGINE_EXPORT void EngineReloadSystemFonts(EngineRef engine) {
  (void)engine;
  Log("reload_system_fonts");
}

// Repeated calls with the same name return the same registrar. It lives as long as the engine
// does, because the map owns it.
ENGINE_EXPORT EnginePluginRegistrarRef EngineGetPluginRegistrar(EngineRef engine,
                                                               const char* plugin_name) {
  Log(std::string("registrar ") + plugin_name);
  auto& registrar = engine->registrars[plugin_name];
  // operator[] inserts an empty pointer for a name it has not seen, and that pointer is filled
  // here.
  if (registrar == nullptr) {
    registrar = std::make_unique<EnginePluginRegistrarOpaque>();
    registrar->engine = engine;
  }
  return registrar.get();
}

// An ordered DPI overrides the system value for every monitor. It is parsed in base 10, so "144x"
// gives 144 and a non-number gives 0. Without an order, the monitor's effective DPI is queried,
// and 96 remains if that query fails.
ENGINE_EXPORT unsigned int EngineGetDpiForMonitor(void* monitor) {
  unsigned int dpi = 96;
  const std::string ordered = Environment("BRENVALE_TEST_ENGINE_DPI");
  if (!ordered.empty()) {
    dpi = static_cast<unsigned int>(std::strtoul(ordered.c_str(), nullptr, 10));
  } else {
    UINT dpi_x = 0;
    UINT dpi_y = 0;
    if (SUCCEEDED(::GetDpiForMonitor(static_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &dpi_x,
                                     &dpi_y))) {
      dpi = dpi_x;
    }
  }
  // Each query logs a dpi_monitor line followed by its dpi_query line, so a test can pair each
  // result with its monitor.
  char monitor_text[32];
  std::snprintf(monitor_text, sizeof(monitor_text), "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(monitor)));
  Log(std::string("dpi_monitor ") + monitor_text);
  Log("dpi_query " + std::to_string(dpi));
  return dpi;
}

// Does nothing except record that the host called it.
ENGINE_EXPORT void EngineResyncOutputStreams(void) {
  Log("resync_output_streams");
}

// The messenger is reached through the registrar's engine, because the registrar holds no
// messenger of its own.
ENGINE_EXPORT EngineMessengerRef EnginePluginRegistrarGetMessenger(
    EnginePluginRegistrarRef registrar) {
  return registrar->engine->messenger;
}

ENGINE_EXPORT EngineViewRef EnginePluginRegistrarGetView(EnginePluginRegistrarRef registrar) {
  return registrar->engine->view;
}

// A null handler erases the channel, and erasing a channel that is not registered does nothing. A
// new handler replaces any earlier one for the same channel.
ENGINE_EXPORT void EngineMessengerSetHandler(EngineMessengerRef messenger, const char* channel,
                                             EngineMessageHandler handler, void* user_data) {
  Log(std::string("set_handler ") + channel + (handler != nullptr ? "" : " removed"));
  if (handler == nullptr) {
    messenger->channels.erase(channel);
  } else {
    messenger->channels[channel] = Channel{handler, user_data};
  }
}

// Never calls the handler directly. The copy is posted to the parking window and delivered when
// its thread's loop runs, so a handler set later in the same turn still receives the message.
ENGINE_EXPORT void EngineMessengerSend(EngineMessengerRef messenger, const char* channel,
                                       const uint8_t* message, size_t message_size,
                                       EngineReplyCallback reply_callback, void* user_data) {
  Log(std::string("send ") + channel);
  auto* pending = new PendingMessage{messenger, channel,
                                     std::vector<uint8_t>(message, message + message_size),
                                     reply_callback, user_data};
  ::PostMessageW(parking_window, kDeliverMessage, 0, reinterpret_cast<LPARAM>(pending));
}

// Consumes the response handle. Its callback and user data are copied and the handle is deleted
// before posting, so the sender's callback runs only in a later turn of the loop. A null or empty
// reply arrives as empty data.
ENGINE_EXPORT void EngineMessengerSendResponse(EngineMessengerRef messenger,
                                               EngineResponseHandle response,
                                               const uint8_t* reply, size_t reply_size) {
  (void)messenger;
  auto* pending = new PendingReply{response->reply_callback, response->user_data, {}};
  if (reply != nullptr && reply_size > 0) {
    pending->reply.assign(reply, reply + reply_size);
  }
  delete response;
  ::PostMessageW(parking_window, kDeliverReply, 0, reinterpret_cast<LPARAM>(pending));
}

// PostMessageW may be called from any thread, so the same answer serves a plugin's worker.
ENGINE_EXPORT void EngineMessengerPostResponse(EngineMessengerRef messenger,
                                               EngineResponseHandle response,
                                               const uint8_t* reply, size_t reply_size) {
  EngineMessengerSendResponse(messenger, response, reply, reply_size);
}

// Passing null to SetParent moves the view from the parking window to the desktop. The title, x
// and y are only logged.
ENGINE_EXPORT void EngineViewSetTopLevel(EngineViewRef view, const char* title, int x, int y) {
  Log(std::string("set_top_level ") + Quoted(title) + " " + std::to_string(x) + " " +
      std::to_string(y));
  ::SetParent(view->window, nullptr);
}

ENGINE_EXPORT void EngineViewShow(EngineViewRef view) {
  ::ShowWindow(view->window, SW_SHOWNORMAL);
}

// Runs until GetMessageW returns 0 on WM_QUIT or -1 on error. It always returns 0, whatever exit
// code the quit carried.
ENGINE_EXPORT int EngineRunEventLoop(void) {
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}

}  // extern "C"
