// Method calls on named channels, as the plugins speak them: compact JSON
//   call  {"method": "...", "args": <any>}
//   reply {"result": <any>} | {"error": {"code", "message", "details"}} | nothing
// Header-only, plain C++17 (the plugins also build for Windows without Qt).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace plugin {

struct MethodCall {
  std::string method;
  nlohmann::json args;
};

// Calls nested deeper than this are not method calls: no method takes arguments more than a few
// levels deep, and the bound keeps a handler's copying or printing of them off a deep recursion.
inline constexpr int kMaxCallDepth = 64;

// Nothing when the bytes are not a method call.
inline std::optional<MethodCall> parseMethodCall(const uint8_t* message, size_t size) {
  struct TooDeep {};
  // depth: the levels already open when a container starts.
  const auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        depth >= kMaxCallDepth)
      throw TooDeep{};
    return true;
  };
  nlohmann::json parsed;
  try {
    // Without exceptions a malformed text, or a number beyond a double, gives a discarded value.
    parsed = nlohmann::json::parse(message, message + size, limitDepth, false);
  } catch (const TooDeep&) {
    return std::nullopt;
  }
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  const auto method = parsed.find("method");
  if (method == parsed.end() || !method->is_string()) return std::nullopt;
  const auto args = parsed.find("args");
  return MethodCall{method->get<std::string>(), args == parsed.end() ? nlohmann::json() : std::move(*args)};
}

// Answers one received message; every path of a handler ends in exactly one of these.
class Reply {
public:
  Reply(EngineMessengerRef messenger, EngineResponseHandle response)
      : m_messenger(messenger), m_response(response) {}

  void result(const nlohmann::json& value) const { send(nlohmann::json{{"result", value}}); }
  void error(const std::string& code, const std::string& message,
             const nlohmann::json& details = nullptr) const {
    send(nlohmann::json{{"error", {{"code", code}, {"message", message}, {"details", details}}}});
  }
  // Not implemented here: the caller sees that nobody answered.
  void nothing() const { EngineMessengerSendResponse(m_messenger, m_response, nullptr, 0); }

private:
  void send(const nlohmann::json& body) const {
    // Replacement of invalid UTF-8 keeps a bad input text from throwing here.
    const std::string text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    EngineMessengerSendResponse(m_messenger, m_response,
                                reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }

  EngineMessengerRef m_messenger;
  EngineResponseHandle m_response;
};

}  // namespace plugin
