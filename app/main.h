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

// Forgets what a run of main set up (tests run the application several times in one process).
void resetForTesting();

}  // namespace brenvale
