/*
 * Writes one time-stamped debug line for each start-up step to the start-up logging category.
 */
#include "startup_trace.h"

#include <QLoggingCategory>

#include <chrono>

Q_LOGGING_CATEGORY(lcKitStartup, "brenvale.startup", QtInfoMsg)

namespace kit {

void traceStartup(const char* step) {
  // The clock is not read while the category's debug level is off.
  if (!lcKitStartup().isDebugEnabled()) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  qCDebug(lcKitStartup, "%s at %lld us", step,
          static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

}  // namespace kit
