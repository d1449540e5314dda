// HTML form fields (application/x-www-form-urlencoded), as the client sends them and the local
// back-end and the test server read them. Header only: the back-end tool shares it without the kit.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QUrl>

#include <optional>
#include <utility>

namespace kit {

using FormFieldList = QList<std::pair<QString, QString>>;

// One name or value: UTF-8, with letters, digits and "*-._" as they are, a space as "+" and every
// other byte as %XX.
inline QByteArray formComponent(const QString& text) {
  // A '%' of the text is itself escaped, so every "%20" left is a space.
  return QUrl::toPercentEncoding(text, QByteArrayLiteral("*"), QByteArrayLiteral("~")).replace("%20", "+");
}

// The fields in order, as name=value pairs joined by "&".
inline QByteArray formEncode(const FormFieldList& fields) {
  QByteArray out;
  for (const auto& [name, value] : fields) {
    if (!out.isEmpty()) out += '&';
    out += formComponent(name);
    out += '=';
    out += formComponent(value);
  }
  return out;
}

// Strict UTF-8; no value on a malformed sequence.
inline std::optional<QString> decodeUtf8Strictly(QByteArrayView bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

// "a=1&b=x+y" in order ('+' is a space, %XX a byte; a pair without '=' has an empty value; empty
// pairs are skipped). No value when a name or value is not UTF-8 once decoded.
inline std::optional<FormFieldList> formDecode(const QByteArray& encoded) {
  auto component = [](QByteArray part) {
    part.replace('+', ' ');
    return decodeUtf8Strictly(QByteArray::fromPercentEncoding(part));
  };
  FormFieldList fields;
  for (const QByteArray& pair : encoded.split('&')) {
    if (pair.isEmpty()) continue;
    const qsizetype eq = pair.indexOf('=');
    auto name = component(eq < 0 ? pair : pair.left(eq));
    auto value = component(eq < 0 ? QByteArray() : pair.mid(eq + 1));
    if (!name || !value) return std::nullopt;
    fields.append({std::move(*name), std::move(*value)});
  }
  return fields;
}

}  // namespace kit
