// The reading rules shared by every record's fromJson: strict JSON kinds, nothing converted.
//
// The rules work on Field, one member's value as whichever JSON reader produced it, so that a
// record reads the same from a parsed nlohmann value and from the answer reader's own document.
#pragma once

#include <QString>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "text_pool.h"

namespace json_fields {

using Json = nlohmann::ordered_json;

// One member's value; texts point into the document that was read. A record takes its texts from
// the pool when there is one (the records of one answer share it), else each on its own.
struct Field {
  enum class Kind { Missing, Null, Boolean, Integer, IntegerOutOfRange, Real, Text, List, Map, Binary };
  Kind kind = Kind::Missing;
  qint64 integer = 0;
  double real = 0;
  std::string_view text;
  TextPool* texts = nullptr;
};

// The values of the members a record reads, in its table's order.
template <std::size_t N>
using Fields = std::array<Field, N>;
template <std::size_t N>
using MemberNames = std::array<std::string_view, N>;

[[nodiscard]] Field fieldOf(const Json* value);

// Index of name among names, or -1.
template <std::size_t N>
[[nodiscard]] int indexOf(const MemberNames<N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return int(i);
  return -1;
}

// The named members of a JSON object (a member the object lacks is Missing).
template <std::size_t N>
[[nodiscard]] Fields<N> fieldsOf(const Json& object, const MemberNames<N>& names) {
  Fields<N> fields;
  for (const auto& [name, value] : object.items())
    if (const int at = indexOf(names, name); at >= 0) fields[std::size_t(at)] = fieldOf(&value);
  return fields;
}

// The kind of a JSON value as a type error names it ("an integer", "a text", ...); a missing
// member is "nothing".
[[nodiscard]] QString kindOf(const Field& field);
[[nodiscard]] QString kindOf(const Json* value);
[[nodiscard]] QString toQString(const std::string& utf8);
[[nodiscard]] QString toQString(std::string_view utf8);
[[nodiscard]] std::string toUtf8(const QString& text);

// The value of member, or null when the object lacks it.
[[nodiscard]] const Json* member(const Json& object, const char* name);

// Each throws kit::TypeError naming "<record>.<member>" when the rule is broken.
void requireObject(const Json& value, const char* record);
[[nodiscard]] qint64 requiredInt(const Field& value, const char* record, std::string_view name);
[[nodiscard]] QString requiredText(const Field& value, const char* record, std::string_view name);
// Missing or null gives the empty text.
[[nodiscard]] QString textOrEmpty(const Field& value, const char* record, std::string_view name);
// Missing or null gives no value.
[[nodiscard]] std::optional<QString> optionalText(const Field& value, const char* record, std::string_view name);
// True exactly when the value equals the number 1 (1 or 1.0); never throws.
[[nodiscard]] bool equalsOne(const Field& value);

// An integer of a JSON value, or nothing when the value is no integer that fits 64 bits.
[[nodiscard]] std::optional<qint64> intOf(const Json& value);

}  // namespace json_fields
