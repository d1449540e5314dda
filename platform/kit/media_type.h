// A Content-Type header value: its media type and charset parameter. Header only: the back-end
// tool and the test server share it without the kit.
#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace kit {

struct MediaType {
  QByteArray type;                 // lower case, without parameters: "application/json"
  std::optional<QByteArray> charset;  // the parameter's value as sent, without quotes

  // "type/subtype; name=value; ..." (names without case, values optionally quoted).
  static MediaType parse(const QByteArray& value) {
    MediaType media;
    const QList<QByteArray> parts = value.split(';');
    media.type = parts.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
      const qsizetype eq = parts[i].indexOf('=');
      if (eq < 0 || parts[i].left(eq).trimmed().toLower() != "charset") continue;
      QByteArray name = parts[i].mid(eq + 1).trimmed();
      if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) name = name.mid(1, name.size() - 2);
      media.charset = name;
      break;
    }
    return media;
  }

  [[nodiscard]] bool isJson() const { return type == "application/json" || type.endsWith("+json"); }
};

}  // namespace kit
