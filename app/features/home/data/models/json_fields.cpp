#include "json_fields.h"

#include <limits>

#include "kit/failure.h"

namespace json_fields {

QString kindOf(const Json* value) {
  if (!value) return QStringLiteral("nothing");
  switch (value->type()) {
    case Json::value_t::null:
      return QStringLiteral("null");
    case Json::value_t::boolean:
      return QStringLiteral("a boolean");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return intOf(*value) ? QStringLiteral("an integer") : QStringLiteral("an integer out of range");
    case Json::value_t::number_float:
      return QStringLiteral("a real number");
    case Json::value_t::string:
      return QStringLiteral("a text");
    case Json::value_t::array:
      return QStringLiteral("a list");
    case Json::value_t::object:
      return QStringLiteral("a map");
    default:
      return QStringLiteral("binary data");
  }
}

QString toQString(const std::string& utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

std::string toUtf8(const QString& text) { return text.toStdString(); }

const Json* member(const Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

std::optional<qint64> intOf(const Json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u <= std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::int64_t(u);
  }
  return std::nullopt;
}

namespace {
QString where(const char* record, const char* name) {
  return QString::fromLatin1(record) + QLatin1Char('.') + QString::fromLatin1(name);
}
}  // namespace

void requireObject(const Json& value, const char* record) {
  if (!value.is_object())
    throw kit::TypeError::mismatch(QString::fromLatin1(record), QStringLiteral("a map"), kindOf(&value));
}

qint64 requiredInt(const Json& object, const char* record, const char* name) {
  const Json* v = member(object, name);
  if (v) {
    if (const auto i = intOf(*v)) return *i;
  }
  throw kit::TypeError::mismatch(where(record, name), QStringLiteral("an integer"), kindOf(v));
}

QString requiredText(const Json& object, const char* record, const char* name) {
  const Json* v = member(object, name);
  if (v && v->is_string()) return toQString(v->get_ref<const std::string&>());
  throw kit::TypeError::mismatch(where(record, name), QStringLiteral("a text"), kindOf(v));
}

QString textOrEmpty(const Json& object, const char* record, const char* name) {
  const Json* v = member(object, name);
  if (!v || v->is_null()) return QString();
  if (v->is_string()) return toQString(v->get_ref<const std::string&>());
  throw kit::TypeError::mismatch(where(record, name), QStringLiteral("a text or null"), kindOf(v));
}

std::optional<QString> optionalText(const Json& object, const char* record, const char* name) {
  const Json* v = member(object, name);
  if (!v || v->is_null()) return std::nullopt;
  if (v->is_string()) return toQString(v->get_ref<const std::string&>());
  throw kit::TypeError::mismatch(where(record, name), QStringLiteral("a text or null"), kindOf(v));
}

bool equalsOne(const Json& object, const char* name) {
  const Json* v = member(object, name);
  if (!v) return false;
  if (v->is_number_float()) return v->get<double>() == 1.0;
  if (const auto i = v->is_number() ? intOf(*v) : std::nullopt) return *i == 1;
  return false;
}

}  // namespace json_fields
