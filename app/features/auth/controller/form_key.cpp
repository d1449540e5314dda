#include "form_key.h"

#include <QVariant>

void FormKey::attach(QObject* field) {
  if (field && !m_fields.contains(field)) m_fields.append(field);
}

void FormKey::detach(QObject* field) { m_fields.removeAll(field); }

bool FormKey::hasFields() const {
  for (const auto& field : m_fields)
    if (field) return true;
  return false;
}

bool FormKey::validate() {
  m_fields.removeAll(nullptr);
  if (m_fields.isEmpty()) return false;
  bool valid = true;
  // Every field runs its check, also after one has failed, so that all errors show together.
  const auto fields = m_fields;
  for (const auto& field : fields) {
    if (!field) continue;
    QVariant result;
    if (!QMetaObject::invokeMethod(field, "validate", Q_RETURN_ARG(QVariant, result)) || !result.toBool())
      valid = false;
  }
  return valid;
}
