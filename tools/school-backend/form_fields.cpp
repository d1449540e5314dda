/*
 * Builds a FormFields from kit::formDecode's name/value list, then reads single fields back as
 * text or as strict integers through parseDecimal.
 */
#include "form_fields.h"

#include "kit/form_codec.h"

namespace backend {

std::optional<QString> decodeUtf8(const QByteArray& bytes) { return kit::decodeUtf8Strictly(bytes); }

std::optional<FormFields> FormFields::parse(const QByteArray& encoded) {
  const auto list = kit::formDecode(encoded);
  if (!list) return std::nullopt;
  FormFields fields;
  for (const auto& [name, value] : *list)
    if (!fields.m_values.contains(name)) fields.m_values.insert(name, value);
  return fields;
}

std::optional<QString> FormFields::text(const QString& name) const {
  const auto it = m_values.constFind(name);
  if (it == m_values.constEnd()) return std::nullopt;
  return *it;
}

std::optional<qint64> FormFields::integer(const QString& name) const {
  const auto value = text(name);
  if (!value) return std::nullopt;
  return parseDecimal(*value);
}

std::optional<qint64> parseDecimal(const QString& text) {
  const qsizetype start = text.startsWith(u'-') ? 1 : 0;
  // Rejects empty text and a lone minus sign; 20 characters is the length of the longest 64-bit
  // value, -9223372036854775808.
  if (text.size() == start || text.size() > 20) return std::nullopt;
  for (qsizetype i = start; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
  }
  bool ok = false;
  const qint64 value = text.toLongLong(&ok, 10);
  // Text made only of digits can still overflow 64 bits, and that case fails here.
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace backend
