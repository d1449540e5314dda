/*
 * Defines the engine's log category and, once per process, a text-only message pattern.
 */
#include "log.h"

namespace engine {

Q_LOGGING_CATEGORY(lcEngine, "brenvale.engine")

void useTextAloneMessagePattern() {
  static const bool set = [] {
    qSetMessagePattern(QStringLiteral("%{message}"));
    return true;
  }();
  Q_UNUSED(set);
}

}  // namespace engine
