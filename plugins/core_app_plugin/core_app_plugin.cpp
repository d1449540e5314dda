#include "core_app_plugin/core_app_plugin.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/method_call.h"

namespace {

using nlohmann::json;

constexpr const char* kChannel = "CoreAppChannel";
// API key, app id, messaging sender id, project id, auth domain, database URL, storage bucket,
// measurement id, tracking id, deep-link URL scheme, Android client id, iOS client id,
// iOS bundle id, app group id.
constexpr size_t kOptionCount = 14;

struct App {
  std::string name;
  std::vector<std::string> options;
  // The platform collects usage data unless an app opts out; nothing here opts out.
  bool automaticDataCollection = true;
};

// The apps set up on the host side, in creation order. Process-wide like the platform's own
// registry: a second engine in the same process sees the apps the first one made.
std::vector<App>& apps() {
  static std::vector<App> list;
  return list;
}

json record(const App& app) {
  return json{{"name", app.name},
              {"options", app.options},
              {"isAutomaticDataCollectionEnabled", app.automaticDataCollection},
              {"pluginConstants", json::object()}};
}

void initializeCore(const plugin::Reply& reply) {
  json list = json::array();
  for (const App& app : apps()) list.push_back(record(app));
  reply.result(list);
}

void initializeApp(const json& args, const plugin::Reply& reply) {
  // The reasons never repeat the given values: the options carry the API key.
  if (!args.is_object()) {
    return reply.error("invalid-argument", "initializeApp expects an object with name and options");
  }
  const auto name = args.find("name");
  if (name == args.end() || !name->is_string() || name->get<std::string>().empty()) {
    return reply.error("invalid-argument", "the app name must be a non-empty string");
  }
  const auto options = args.find("options");
  if (options == args.end() || !options->is_array() || options->size() != kOptionCount) {
    return reply.error("invalid-argument", "the options must be a list of 14 strings");
  }
  std::vector<std::string> values;
  for (const json& option : *options) {
    if (!option.is_string()) {
      return reply.error("invalid-argument", "the options must be a list of 14 strings");
    }
    values.push_back(option.get<std::string>());
  }
  for (const App& app : apps()) {
    if (app.name == name->get<std::string>()) return reply.result(record(app));
  }
  apps().push_back(App{name->get<std::string>(), std::move(values)});
  reply.result(record(apps().back()));
}

void handle(EngineMessengerRef messenger, const char*, const uint8_t* message, size_t size,
            EngineResponseHandle response, void*) {
  const plugin::Reply reply(messenger, response);
  const auto call = plugin::parseMethodCall(message, size);
  if (!call) {
    return reply.error("invalid-argument", "the message is not a method call");
  }
  if (call->method == "initializeCore") return initializeCore(reply);
  if (call->method == "initializeApp") return initializeApp(call->args, reply);
  reply.nothing();
}

}  // namespace

extern "C" void CoreAppPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar) {
  EngineMessengerSetHandler(EnginePluginRegistrarGetMessenger(registrar), kChannel, &handle,
                            nullptr);
}
