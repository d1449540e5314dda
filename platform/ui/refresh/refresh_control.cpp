/*
 * Flips the refreshing flag and signals it; the flag is set before refreshRequested, so a handler
 * that completes at once is honoured.
 */
#include "refresh_control.h"

namespace kit {

void RefreshControl::requestRefresh() {
  if (m_refreshing) return;
  m_refreshing = true;
  Q_EMIT refreshingChanged();
  Q_EMIT refreshRequested();
}

void RefreshControl::refreshCompleted() {
  if (!m_refreshing) return;
  m_refreshing = false;
  Q_EMIT refreshingChanged();
}

}  // namespace kit
