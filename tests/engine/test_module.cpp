// A tiny application module for the engine and runner tests. Each entry routine reports what it
// was given on the channel "test/entry" and on stderr, and places a plain root item.
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app_binding.h"

namespace {

void report(const char* routine, engine::AppBinding* binding, int argc, const char* const* argv) {
  nlohmann::json args = nlohmann::json::array();
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  const bool visible = binding->window()->isVisible();
  const nlohmann::json message = {{"routine", routine},
                                  {"args", args},
                                  {"argvTerminated", argv[argc] == nullptr},
                                  {"assetFolder", binding->assetFolder().toStdString()},
                                  {"windowVisible", visible}};
  const std::string text = message.dump();
  std::fprintf(stderr, "test-module: %s\n", text.c_str());
  std::fflush(stderr);

  auto* root = new QQuickItem;
  root->setObjectName(QStringLiteral("testModuleRoot"));
  binding->setRootItem(root);

  const engine::MessengerHandle messenger = binding->messenger();
  messenger.functions.send(messenger.ref, "test/entry", reinterpret_cast<const uint8_t*>(text.data()),
                           text.size(), nullptr, nullptr);
}

}  // namespace

extern "C" ENGINE_MODULE_EXPORT void engine_entry_main(
    engine::AppBinding* binding, int argc, const char* const* argv) {
  report("main", binding, argc, argv);
}

extern "C" ENGINE_MODULE_EXPORT void engine_entry_other(
    engine::AppBinding* binding, int argc, const char* const* argv) {
  report("other", binding, argc, argv);
}
