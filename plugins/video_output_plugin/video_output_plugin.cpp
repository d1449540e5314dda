/*
 * Keeps the video output surfaces of each engine and answers "create" and "dispose" on
 * "VideoOutputChannel". Registration makes a fresh Outputs for each registrar and stores it in a
 * process-wide map. Its pointer is passed as the handler's user data, so handle works on the
 * surfaces of the engine that got the message. create checks the optional size and hardware flag,
 * assigns the next id and sends the surface back. dispose erases by id and reports whether a
 * surface was removed. Only ids and settings are recorded here.
 */
#include "video_output_plugin/video_output_plugin.h"

#include <cstdint>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "common/method_call.h"

namespace {

using nlohmann::json;

constexpr const char* kChannel = "VideoOutputChannel";

// One output surface a player draws into. Size 0 follows the video's own size.
struct Surface {
  int64_t width = 0;
  int64_t height = 0;
  bool hardwareAcceleration = true;
};

// The surfaces of one engine, by id. Ids are never reused within an engine.
struct Outputs {
  std::map<int64_t, Surface> surfaces;
  int64_t nextId = 1;
};

std::map<EnginePluginRegistrarRef, std::unique_ptr<Outputs>>& outputsByRegistrar() {
  static std::map<EnginePluginRegistrarRef, std::unique_ptr<Outputs>> all;
  return all;
}

// Leaves out untouched when the key is absent or null, so the default 0 stays. It fails on
// negatives, on fractions such as 1.5 and on anything that is not a number.
bool readSize(const json& args, const char* key, int64_t& out) {
  const auto found = args.find(key);
  if (found == args.end() || found->is_null()) return true;
  if (!found->is_number_integer() || found->get<int64_t>() < 0) return false;
  out = found->get<int64_t>();
  return true;
}

void create(Outputs& outputs, const json& args, const plugin::Reply& reply) {
  Surface surface;
  if (!args.is_null() && !args.is_object()) {
    return reply.error("invalid-argument", "create expects an object or nothing");
  }
  if (args.is_object()) {
    if (!readSize(args, "width", surface.width) || !readSize(args, "height", surface.height)) {
      return reply.error("invalid-argument", "width and height must be integers of 0 or more");
    }
    const auto hw = args.find("hardwareAcceleration");
    if (hw != args.end() && !hw->is_null()) {
      if (!hw->is_boolean()) {
        return reply.error("invalid-argument", "hardwareAcceleration must be a boolean");
      }
      surface.hardwareAcceleration = hw->get<bool>();
    }
  }
  // Post-increment gives an engine's first surface id 1 and the next id 2. A disposed id is not
  // handed out again while this Outputs lives.
  const int64_t id = outputs.nextId++;
  outputs.surfaces.emplace(id, surface);
  reply.result(json{{"id", id},
                    {"width", surface.width},
                    {"height", surface.height},
                    {"hardwareAcceleration", surface.hardwareAcceleration}});
}

void dispose(Outputs& outputs, const json& args, const plugin::Reply& reply) {
  const auto id = args.is_object() ? args.find("id") : args.end();
  if (!args.is_object() || id == args.end() || !id->is_number_integer()) {
    return reply.error("invalid-argument", "dispose expects {\"id\": <integer>}");
  }
  // false: no such surface (never made, or disposed before).
  reply.result(outputs.surfaces.erase(id->get<int64_t>()) == 1);
}

void handle(EngineMessengerRef messenger, const char*, const uint8_t* message, size_t size,
            EngineResponseHandle response, void* userData) {
  // The user data is the Outputs made for this registrar at registration. It lives in the map
  // until the same registrar registers again.
  auto& outputs = *static_cast<Outputs*>(userData);
  const plugin::Reply reply(messenger, response);
  const auto call = plugin::parseMethodCall(message, size);
  if (!call) return reply.error("invalid-argument", "the message is not a method call");
  if (call->method == "create") return create(outputs, call->args, reply);
  if (call->method == "dispose") return dispose(outputs, call->args, reply);
  reply.nothing();
}

}  // namespace

extern "C" void VideoOutputPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar) {
  auto& slot = outputsByRegistrar()[registrar];
  slot = std::make_unique<Outputs>();  // a registrar registered again starts empty
  EngineMessengerSetHandler(EnginePluginRegistrarGetMessenger(registrar), kChannel, &handle,
                            slot.get());
}
