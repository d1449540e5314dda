// The plugins' side of the method calls on named channels (engine/method_codec.h): reading a
// call and answering it through the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/method_codec.h"

namespace plugin {

using engine::codec::MethodCall;
using engine::codec::kMaxCallDepth;

// Nothing when the bytes are not a method call.
inline std::optional<MethodCall> parseMethodCall(const uint8_t* message, size_t size) {
  return engine::codec::parseCall(message, size);
}

// Answers one received message; every path of a handler ends in exactly one of these.
class Reply {
public:
  Reply(EngineMessengerRef messenger, EngineResponseHandle response)
      : m_messenger(messenger), m_response(response) {}

  void result(const nlohmann::json& value) const { send(engine::codec::encodeResult(value)); }
  void error(const std::string& code, const std::string& message,
             const nlohmann::json& details = nullptr) const {
    send(engine::codec::encodeError(code, message, details));
  }
  // Not implemented here: the caller sees that nobody answered.
  void nothing() const { EngineMessengerSendResponse(m_messenger, m_response, nullptr, 0); }

private:
  void send(const std::string& text) const {
    EngineMessengerSendResponse(m_messenger, m_response,
                                reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }

  EngineMessengerRef m_messenger;
  EngineResponseHandle m_response;
};

}  // namespace plugin
