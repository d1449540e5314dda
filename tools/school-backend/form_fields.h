// Reading the fields of a request: form-encoded POST bodies and GET query strings, with strict
// UTF-8 and strict decimal integers, so that malformed input is refused before it reaches SQL.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace backend {

class FormFields {
public:
  // Parses "a=1&b=x+y" (HTML form encoding: percent escapes, '+' is a space). Returns no value
  // when a name or value is not valid UTF-8 after decoding.
  static std::optional<FormFields> parse(const QByteArray& encoded);

  [[nodiscard]] bool has(const QString& name) const { return m_values.contains(name); }
  // The first value given for the name.
  [[nodiscard]] std::optional<QString> text(const QString& name) const;
  // Decimal digits with an optional leading minus sign, within 64 bits; nothing else.
  [[nodiscard]] std::optional<qint64> integer(const QString& name) const;
  // Every name with its first value.
  [[nodiscard]] const QHash<QString, QString>& values() const { return m_values; }

private:
  QHash<QString, QString> m_values;
};

// Strict decimal integer: "-12" and "7" read, " 7", "7.0", "+7", "1e3", "" and overflow do not.
std::optional<qint64> parseDecimal(const QString& text);

// Strict UTF-8 decoding; no value on a malformed sequence.
std::optional<QString> decodeUtf8(const QByteArray& bytes);

}  // namespace backend
