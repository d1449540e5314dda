// The reading rules shared by every record's fromJson: strict JSON kinds, nothing converted.
#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace json_fields {

using Json = nlohmann::ordered_json;

// The kind of a JSON value as a type error names it ("an integer", "a text", ...); a missing
// member is "nothing".
[[nodiscard]] QString kindOf(const Json* value);
[[nodiscard]] QString toQString(const std::string& utf8);
[[nodiscard]] std::string toUtf8(const QString& text);

// The value of member, or null when the object lacks it.
[[nodiscard]] const Json* member(const Json& object, const char* name);

// Each throws kit::TypeError naming "<record>.<member>" when the rule is broken.
void requireObject(const Json& value, const char* record);
[[nodiscard]] qint64 requiredInt(const Json& object, const char* record, const char* name);
[[nodiscard]] QString requiredText(const Json& object, const char* record, const char* name);
// Missing or null gives the empty text.
[[nodiscard]] QString textOrEmpty(const Json& object, const char* record, const char* name);
// Missing or null gives no value.
[[nodiscard]] std::optional<QString> optionalText(const Json& object, const char* record, const char* name);
// True exactly when the value equals the number 1 (1 or 1.0); never throws.
[[nodiscard]] bool equalsOne(const Json& object, const char* name);

// An integer of a JSON value, or nothing when the value is no integer that fits 64 bits.
[[nodiscard]] std::optional<qint64> intOf(const Json& value);

}  // namespace json_fields
