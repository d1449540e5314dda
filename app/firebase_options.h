// The built-in cloud platform options (build-time settings).
#pragma once

#include "messaging/core_app.h"

class DefaultFirebaseOptions {
public:
  static platform::CoreAppOptions currentPlatform();
};
