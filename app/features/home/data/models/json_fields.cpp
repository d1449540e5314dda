/*
 * Implements the strict reading rules. fieldOf turns one nlohmann value into a Field, recording
 * its kind and, for integers, reals and texts, the value itself. The required, textOrEmpty and
 * optionalText rules each accept set kinds or throw kit::TypeError naming "<record>.<member>", the
 * expected kind and the kindOf what was found. Texts are decoded through the Field's TextPool when
 * it has one.
 */
#include "json_fields.h"

#include <limits>

#include "kit/failure.h"

namespace json_fields {

Field fieldOf(const Json* value) {
  Field field;
  // A null pointer, meaning the member is absent, leaves the default Kind::Missing.
  if (!value) return field;
  switch (value->type()) {
    case Json::value_t::null:
      field.kind = Field::Kind::Null;
      break;
    case Json::value_t::boolean:
      field.kind = Field::Kind::Boolean;
      break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      // Unsigned values above the int64 maximum become IntegerOutOfRange, so the error names them
      // instead of wrapping; 9223372036854775807 passes, 9223372036854775808 does not.
      if (const auto i = intOf(*value)) {
        field.kind = Field::Kind::Integer;
        field.integer = *i;
      } else {
        field.kind = Field::Kind::IntegerOutOfRange;
      }
      break;
    case Json::value_t::number_float:
      field.kind = Field::Kind::Real;
      field.real = value->get<double>();
      break;
    case Json::value_t::string:
      field.kind = Field::Kind::Text;
      // The view points into the JSON value's own string, so the Field must not outlive the
      // document it was read from.
      field.text = value->get_ref<const std::string&>();
      break;
    case Json::value_t::array:
      field.kind = Field::Kind::List;
      break;
    case Json::value_t::object:
      field.kind = Field::Kind::Map;
      break;
    // Any other nlohmann type, such as binary values, is named binary data.
    default:
      field.kind = Field::Kind::Binary;
      break;
  }
  return field;
}

QString kindOf(const Field& field) {
  switch (field.kind) {
    case Field::Kind::Missing:
      return QStringLiteral("nothing");
    case Field::Kind::Null:
      return QStringLiteral("null");
    case Field::Kind::Boolean:
      return QStringLiteral("a boolean");
    case Field::Kind::Integer:
      return QStringLiteral("an integer");
    case Field::Kind::IntegerOutOfRange:
      return QStringLiteral("an integer out of range");
    case Field::Kind::Real:
      return QStringLiteral("a real number");
    case Field::Kind::Text:
      return QStringLiteral("a text");
    case Field::Kind::List:
      return QStringLiteral("a list");
    case Field::Kind::Map:
      return QStringLiteral("a map");
    case Field::Kind::Binary:
      // Falls out of the switch so that the final return also covers a value outside the enum.
      break;
  }
  return QStringLiteral("binary data");
}

QString kindOf(const Json* value) { return kindOf(fieldOf(value)); }

QString toQString(const std::string& utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

QString toQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

std::string toUtf8(const QString& text) { return text.toStdString(); }

const Json* member(const Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

std::optional<qint64> intOf(const Json& value) {
  // nlohmann also reports unsigned values as number_integer, so they are excluded here and
  // range-checked below.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    // For example, 9223372036854775808 is one past the maximum and yields nothing.
    if (u <= std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::int64_t(u);
  }
  return std::nullopt;
}

namespace {
// With a pool, the text shares one of the pool's blocks; without one, it is decoded into its own
// QString.
QString textOf(const Field& value) { return value.texts ? value.texts->take(value.text) : toQString(value.text); }

QString where(const char* record, std::string_view name) {
  // For example, record "Lesson" and name "title" give "Lesson.title".
  return QString::fromLatin1(record) + QLatin1Char('.') + QLatin1String(name.data(), qsizetype(name.size()));
}
}  // namespace

void requireObject(const Json& value, const char* record) {
  if (!value.is_object())
    throw kit::TypeError::mismatch(QString::fromLatin1(record), QStringLiteral("a map"), kindOf(&value));
}

qint64 requiredInt(const Field& value, const char* record, std::string_view name) {
  if (value.kind == Field::Kind::Integer) return value.integer;
  throw kit::TypeError::mismatch(where(record, name), QStringLiteral("an integer"), kindOf(value));
}

QString requiredText(const Field& value, const char* record, std::string_view name) {
  if (value.kind == Field::Kind::Text) return textOf(value);
  throw kit::TypeError::mismatch(where(record, name), QStringLiteral("a text"), kindOf(value));
}

QString textOrEmpty(const Field& value, const char* record, std::string_view name) {
  // Missing and null are treated alike; any other kind, such as a number, throws.
  if (value.kind == Field::Kind::Missing || value.kind == Field::Kind::Null) return QString();
  if (value.kind == Field::Kind::Text) return textOf(value);
  throw kit::TypeError::mismatch(where(record, name), QStringLiteral("a text or null"), kindOf(value));
}

std::optional<QString> optionalText(const Field& value, const char* record, std::string_view name) {
  if (value.kind == Field::Kind::Missing || value.kind == Field::Kind::Null) return std::nullopt;
  if (value.kind == Field::Kind::Text) return textOf(value);
  throw kit::TypeError::mismatch(where(record, name), QStringLiteral("a text or null"), kindOf(value));
}

bool equalsOne(const Field& value) {
  // A real compares exactly, so 1.0 is true but 0.9999 is false; a text "1" or a boolean true
  // gives false.
  if (value.kind == Field::Kind::Real) return value.real == 1.0;
  return value.kind == Field::Kind::Integer && value.integer == 1;
}

}  // namespace json_fields
