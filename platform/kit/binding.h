// The kit's binding to the engine: made once, before anything uses channels, stores or QML.
#pragma once

#include "engine/app_binding.h"

namespace kit {

class Binding {
public:
  // Idempotent: the first call records binding, points the channel clients at its messenger,
  // selects the Material style and loads the "cairo" font files from the asset folder.
  static void ensureInitialized(engine::AppBinding* binding);
  [[nodiscard]] static engine::AppBinding* instance();
  static void resetForTesting();
};

}  // namespace kit
