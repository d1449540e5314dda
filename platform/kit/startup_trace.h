// Time stamps of the start-up steps for the start-up benchmark, in the logging category
// "brenvale.startup" (off unless QT_LOGGING_RULES turns its debug level on). They go to Qt's
// message output, never to the application's console.
#pragma once

namespace kit {

// "brenvale.startup: <step> at <microseconds since the epoch> us"
void traceStartup(const char* step);

}  // namespace kit
