#include "display_brightness_plugin/display_brightness_plugin.h"

#include <nlohmann/json.hpp>

#include "common/method_call.h"

namespace {

using nlohmann::json;

constexpr const char* kChannel = "DisplayBrightnessChannel";

// A desktop monitor's brightness is the monitor's own (its buttons, or DDC/CI that needs
// privileges); a program cannot read or set it portably. Rather than pretend with a value that
// changes nothing on screen, every brightness call answers "unavailable", and the video controls
// leave brightness alone.
void unavailable(const plugin::Reply& reply) {
  reply.error("unavailable", "this display offers no brightness control");
}

void handle(EngineMessengerRef messenger, const char*, const uint8_t* message, size_t size,
            EngineResponseHandle response, void*) {
  const plugin::Reply reply(messenger, response);
  const auto call = plugin::parseMethodCall(message, size);
  if (!call) return reply.error("invalid-argument", "the message is not a method call");
  if (call->method == "getBrightness" || call->method == "resetBrightness") {
    return unavailable(reply);
  }
  if (call->method == "setBrightness") {
    const auto value = call->args.is_object() ? call->args.find("brightness") : call->args.end();
    if (!call->args.is_object() || value == call->args.end() || !value->is_number() ||
        value->get<double>() < 0.0 || value->get<double>() > 1.0) {
      return reply.error("invalid-argument", "setBrightness expects {\"brightness\": 0.0 to 1.0}");
    }
    return unavailable(reply);
  }
  reply.nothing();
}

}  // namespace

extern "C" void DisplayBrightnessPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar) {
  EngineMessengerSetHandler(EnginePluginRegistrarGetMessenger(registrar), kChannel, &handle,
                            nullptr);
}
