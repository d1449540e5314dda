#include "link_opener_plugin/link_opener_plugin.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "common/method_call.h"

#if defined(_WIN32)
#  include <windows.h>
#  include <objbase.h>
#  include <shellapi.h>
#else
#  include <cerrno>
#  include <spawn.h>
#  include <sys/wait.h>
extern char** environ;
#endif

namespace {

using nlohmann::json;

constexpr const char* kChannel = "LinkOpenerChannel";

// Only links a browser or a mail program should get: web pages and e-mail addresses. A message
// text from outside must never reach file:, javascript: or a program's own scheme.
bool isOpenable(const std::string& url) {
  if (url.empty() || url.size() > 8192) return false;
  const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) {
    return c <= 0x20 || c == 0x7f;
  });
  if (!clean) return false;
  const auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  const std::string rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    return rest.size() > 2 && rest.compare(0, 2, "//") == 0;
  }
  return scheme == "mailto" && !rest.empty();
}

// Hands the link to the desktop's opener; true when it reports success. Never through a shell.
bool openWithSystem(const std::string& url) {
#if defined(_WIN32)
  // The shell may hand the link to a COM handler, which wants an apartment on this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  struct ComScope {
    bool started;
    ~ComScope() {
      if (started) CoUninitialize();
    }
  } scope{SUCCEEDED(com)};
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, url.c_str(), -1, nullptr, 0);
  if (length <= 0) return false;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, url.c_str(), -1, &wide[0], length) <= 0) {
    return false;
  }
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
#else
  // xdg-open hands the link to the desktop's handler; its exit status is the answer. Without a
  // desktop session it may run the browser itself and wait for it.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) == -1) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

const json* urlArgument(const json& args) {
  if (!args.is_object()) return nullptr;
  const auto url = args.find("url");
  return url != args.end() && url->is_string() ? &*url : nullptr;
}

void handle(EngineMessengerRef messenger, const char*, const uint8_t* message, size_t size,
            EngineResponseHandle response, void*) {
  const plugin::Reply reply(messenger, response);
  const auto call = plugin::parseMethodCall(message, size);
  if (!call) return reply.error("invalid-argument", "the message is not a method call");
  if (call->method != "launch" && call->method != "canLaunch") return reply.nothing();
  const json* url = urlArgument(call->args);
  if (!url) return reply.error("invalid-argument", call->method + " expects {\"url\": <text>}");
  const std::string target = url->get<std::string>();
  if (call->method == "canLaunch") return reply.result(isOpenable(target));
  if (!isOpenable(target)) return reply.result(false);
  // The opener may take its time (or wait for the program it started): it runs on a worker of
  // its own, and the answer is posted back to the UI thread.
  try {
    std::thread([messenger, response, target] {
      const std::string body = engine::codec::encodeResult(openWithSystem(target));
      EngineMessengerPostResponse(messenger, response, reinterpret_cast<const uint8_t*>(body.data()),
                                  body.size());
    }).detach();
  } catch (const std::system_error&) {
    reply.result(false);  // no thread to be had: not opened
  }
}

}  // namespace

extern "C" void LinkOpenerPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar) {
  EngineMessengerSetHandler(EnginePluginRegistrarGetMessenger(registrar), kChannel, &handle,
                            nullptr);
}
