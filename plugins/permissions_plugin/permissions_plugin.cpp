/*
 * Answers notification-permission calls on "PermissionsChannel". The registration entry installs
 * handle on the registrar's messenger. handle parses each message, passes it to checkStatus or
 * request by method name, and every path ends in exactly one reply. The only known permission is
 * "notification", which is reported as granted. Any other name or a malformed argument gets an
 * "invalid-argument" error. A method it does not know gets an empty response, so the caller sees
 * that nobody answered.
 */
#include "permissions_plugin/permissions_plugin.h"

#include <string>

#include <nlohmann/json.hpp>

#include "common/method_call.h"

namespace {

using nlohmann::json;

constexpr const char* kChannel = "PermissionsChannel";
constexpr const char* kNotification = "notification";
// A desktop has no permission system for notifications: nothing has to be asked, and nothing
// stands between the program and the system's notification service.
constexpr const char* kGranted = "granted";

void checkStatus(const json& args, const plugin::Reply& reply) {
  const auto permission = args.is_object() ? args.find("permission") : args.end();
  if (!args.is_object() || permission == args.end() || !permission->is_string()) {
    return reply.error("invalid-argument", "checkPermissionStatus expects {\"permission\": <name>}");
  }
  if (*permission != kNotification) {
    return reply.error("invalid-argument", "unknown permission");
  }
  reply.result(kGranted);
}

void request(const json& args, const plugin::Reply& reply) {
  const auto permissions = args.is_object() ? args.find("permissions") : args.end();
  if (!args.is_object() || permissions == args.end() || !permissions->is_array()) {
    return reply.error("invalid-argument", "requestPermissions expects {\"permissions\": [<name>...]}");
  }
  // An empty "permissions" list is answered with an empty object.
  json statuses = json::object();
  for (const json& permission : *permissions) {
    // One unknown name fails the whole request and no statuses are sent. A repeated "notification"
    // only rewrites the same key, so ["notification", "notification"] gives {"notification":
    // "granted"}.
    if (!permission.is_string() || permission != kNotification) {
      return reply.error("invalid-argument", "unknown permission");
    }
    statuses[kNotification] = kGranted;
  }
  reply.result(statuses);
}

void handle(EngineMessengerRef messenger, const char*, const uint8_t* message, size_t size,
            EngineResponseHandle response, void*) {
  const plugin::Reply reply(messenger, response);
  const auto call = plugin::parseMethodCall(message, size);
  if (!call) return reply.error("invalid-argument", "the message is not a method call");
  if (call->method == "checkPermissionStatus") return checkStatus(call->args, reply);
  if (call->method == "requestPermissions") return request(call->args, reply);
  reply.nothing();
}

}  // namespace

extern "C" void PermissionsPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar) {
  EngineMessengerSetHandler(EnginePluginRegistrarGetMessenger(registrar), kChannel, &handle,
                            nullptr);
}
