// One run of the application: what start-up sets up belongs to this object, and destroying it
// takes the run down, newest first. The engine's QML engine going away destroys it.
#pragma once

#include <memory>

class MyApp;

namespace brenvale {

class AppScope {
public:
  AppScope() = default;
  ~AppScope();
  AppScope(const AppScope&) = delete;
  AppScope& operator=(const AppScope&) = delete;

  // The root view, the last step of start-up (null until then).
  std::unique_ptr<MyApp> root;
};

}  // namespace brenvale
