// The kit's binding to the engine: made once, before anything uses channels, stores or QML.
#pragma once

#include "engine/app_binding.h"

namespace kit {

class Binding {
public:
  // The application's control style: the theme on every plain control, Material underneath.
  static constexpr const char* kStyle = "Brenvale.Style";

  // Idempotent: the first call records binding, points the channel clients at its messenger,
  // selects the style and loads the "cairo" and icon font files from the asset folder once the
  // first scene with the root view in it is synchronised (the start screen shows no text).
  static void ensureInitialized(engine::AppBinding* binding);
  // Selects the style (once per process; programs without a binding, such as tests, call it).
  static void selectStyle();
  [[nodiscard]] static engine::AppBinding* instance();
  static void reset();
};

}  // namespace kit
