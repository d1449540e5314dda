// The process's one QGuiApplication, made on first need.
#pragma once

namespace engine {

// Creates the QGuiApplication when none exists yet (OpenGL chosen before the first window).
// Returns false when another kind of core application already runs.
bool ensureApplication();

// 96 x the primary screen's device pixel ratio.
unsigned int primaryScreenDpi();

// A time stamp for the start-up benchmark in the category "brenvale.startup" (off by default).
void traceStartup(const char* step);

}  // namespace engine
