// Method calls on named channels, as the app and the plugins speak them: compact JSON
//   call  {"method": "...", "args": <any>}
//   reply {"result": <any>} | {"error": {"code", "message", "details"}} | nothing (zero bytes)
// Header-only, plain C++17 with nlohmann::json: the plugins also build for Windows without Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::codec {

struct MethodCall {
  std::string method;
  nlohmann::json args;
};

// Calls nested deeper than this are not method calls: no method takes arguments more than a few
// levels deep, and the bound keeps a handler's copying or printing of them off a deep recursion.
inline constexpr int kMaxCallDepth = 64;

namespace detail {
// Invalid UTF-8 in a text is replaced, so that a bad input text never throws while encoding.
inline std::string dump(const nlohmann::json& body) {
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace detail

inline std::string encodeCall(const std::string& method, nlohmann::json args) {
  nlohmann::json call = nlohmann::json::object();
  call["method"] = method;
  call["args"] = std::move(args);
  return detail::dump(call);
}

// Nothing when the bytes are not a method call.
inline std::optional<MethodCall> parseCall(const uint8_t* message, size_t size) {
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

inline std::string encodeResult(nlohmann::json value) {
  nlohmann::json reply = nlohmann::json::object();
  reply["result"] = std::move(value);
  return detail::dump(reply);
}

// A null message is sent as JSON null.
inline std::string encodeError(const std::string& code, const std::optional<std::string>& message,
                               nlohmann::json details = nullptr) {
  nlohmann::json error = nlohmann::json::object();
  error["code"] = code;
  error["message"] = message ? nlohmann::json(*message) : nlohmann::json();
  error["details"] = std::move(details);
  nlohmann::json reply = nlohmann::json::object();
  reply["error"] = std::move(error);
  return detail::dump(reply);
}

// What a reply document says. An error without a text code has the code "error"; a message
// that is not a text counts as none; a result that is absent reads as null.
struct Reply {
  bool isError = false;
  std::string errorCode;
  std::optional<std::string> errorMessage;
  nlohmann::json errorDetails;
  nlohmann::json result;
};

// Reads a parsed reply document; nothing when it is not an object.
inline std::optional<Reply> readReply(nlohmann::json document) {
  if (!document.is_object()) return std::nullopt;
  Reply reply;
  if (const auto error = document.find("error"); error != document.end() && error->is_object()) {
    reply.isError = true;
    const auto code = error->find("code");
    reply.errorCode = code != error->end() && code->is_string() ? code->get<std::string>() : std::string("error");
    if (const auto msg = error->find("message"); msg != error->end() && msg->is_string())
      reply.errorMessage = msg->get<std::string>();
    if (const auto details = error->find("details"); details != error->end()) reply.errorDetails = std::move(*details);
    return reply;
  }
  if (const auto result = document.find("result"); result != document.end()) reply.result = std::move(*result);
  return reply;
}

}  // namespace engine::codec
