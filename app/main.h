// The application's entry routine.
#pragma once

#include <QCoroTask>

#include "engine/app_binding.h"

class MyApp;

namespace brenvale {

// Start-up, in order; a failing step ends it with that failure. Completes once the root view
// has been handed to the toolkit.
QCoro::Task<> main(engine::AppBinding* binding);

// The root view made by main (null before step 10).
MyApp* rootView();

// Ends the run that main started: destroys its AppScope (also when start-up failed half way).
// The engine does it when its QML engine goes; tests that run main several times call it.
void shutDown();

}  // namespace brenvale
