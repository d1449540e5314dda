/*
 * Tracks one request's state for display: begin starts a new generation and clears old results,
 * and each delivery sets Finished or Failed with its data or text.
 */
#include "request_area.h"

namespace kit {

bool RequestArea::empty() const {
  return m_status == Finished && m_data.canConvert<QVariantList>() && m_data.toList().isEmpty();
}

int RequestArea::begin() {
  ++m_generation;
  m_status = Loading;
  m_errorText.clear();
  m_data.clear();
  Q_EMIT changed();
  return m_generation;
}

void RequestArea::deliverValue(QVariant data) {
  m_status = Finished;
  m_data = std::move(data);
  Q_EMIT changed();
}

void RequestArea::deliverFailure(QString printed) {
  m_status = Failed;
  m_errorText = std::move(printed);
  Q_EMIT changed();
}

}  // namespace kit
