// What the two stores' files hold, read from and written to bytes: plain functions, so that tests
// and fuzz targets read a file exactly as the stores do. A file is outside input (another
// program, a crash or a user may have changed it): reading it takes time linear in its size and
// keys, and damaged content throws kit::FormatError naming the path, never the content.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <string>

namespace platform {

using StoreJson = nlohmann::ordered_json;

// One JSON object, or kit::FormatError (not JSON, nested too deep, or not an object).
[[nodiscard]] StoreJson parseJsonObject(const QByteArray& bytes, const QString& path);

// Adds a member that the object is known not to have, without ordered_json's search for it.
void appendNewMember(StoreJson& object, std::string name, StoreJson value);

// The preferences file: every key of ours carries the prefix "brenvale."; entries without it
// belong to other owners and are kept as they are.
struct PreferencesFile {
  StoreJson values = StoreJson::object();   // our keys, without the prefix
  StoreJson foreign = StoreJson::object();  // entries that are not ours
};
[[nodiscard]] PreferencesFile readPreferencesFile(const QByteArray& bytes, const QString& path);
[[nodiscard]] QByteArray writePreferencesFile(const PreferencesFile& file);

// The small file store's container: one object of values.
[[nodiscard]] StoreJson readFileStoreFile(const QByteArray& bytes, const QString& path);
[[nodiscard]] QByteArray writeFileStoreFile(const StoreJson& values);

// Dart-style name of a JSON value's type, for type errors ("String", "int", "bool", ...).
QString jsonTypeName(const StoreJson& value);
// A typed read that found another type: "type 'String' is not a subtype of type 'bool?' in type cast".
[[noreturn]] void throwTypeError(const StoreJson& found, const char* wanted);

StoreJson jsonFromVariant(const QVariant& value);
QVariant variantFromJson(const StoreJson& value);

}  // namespace platform
