/*
 * Turns store file bytes into ordered JSON and back, and converts between JSON values and
 * QVariant. Every read goes through parseJsonObject, which demands an object. The preferences
 * reader then sorts its members into our keys, stripped of the prefix, and foreign ones, and the
 * writer puts the prefix back after the foreign entries. jsonTypeName and throwTypeError give the
 * typed getters their error text.
 */
#include "store_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "kit/failure.h"
#include "kit/json_reader.h"

namespace platform {

using Json = StoreJson;

namespace {
constexpr char kPrefix[] = "brenvale.";
}  // namespace

Json parseJsonObject(const QByteArray& bytes, const QString& path) {
  Json value;
  try {
    value = kit::readOrderedJson(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  } catch (const kit::FormatError& e) {
    // The error is rethrown with the path appended, so it names the file.
    throw kit::FormatError(QStringLiteral("%1 (%2)").arg(e.message(), path));
  }
  if (!value.is_object()) throw kit::FormatError(QStringLiteral("Expected a JSON object (%1)").arg(path));
  return value;
}

void appendNewMember(Json& object, std::string name, Json value) {
  // Appends straight to the ordered map's underlying vector, skipping the linear key search that
  // would make loading n keys quadratic; a name already present would therefore end up twice.
  object.get_ref<Json::object_t&>().Container::emplace_back(std::move(name), std::move(value));
}

PreferencesFile readPreferencesFile(const QByteArray& bytes, const QString& path) {
  Json file = parseJsonObject(bytes, path);
  PreferencesFile content;
  const std::string prefix = kPrefix;
  // The reader left each key once, and stripping the prefix keeps ours apart from each other.
  for (auto& [key, value] : file.get_ref<Json::object_t&>()) {
    // A starts-with test: "brenvale.theme" becomes "theme" among our values, while "other.theme"
    // stays foreign under its full name.
    if (key.rfind(prefix, 0) == 0)
      appendNewMember(content.values, key.substr(prefix.size()), std::move(value));
    else
      appendNewMember(content.foreign, key, std::move(value));
  }
  return content;
}

QByteArray writePreferencesFile(const PreferencesFile& content) {
  // Foreign keys never carry the prefix, so no key of ours meets one of theirs.
  Json file = content.foreign;
  // Our keys follow all the foreign ones, so a file that is read and written back may come out
  // with its members reordered.
  for (auto it = content.values.begin(); it != content.values.end(); ++it)
    appendNewMember(file, kPrefix + it.key(), it.value());
  // Indented by two spaces, as writeFileStoreFile also does.
  return QByteArray::fromStdString(file.dump(2));
}

Json readFileStoreFile(const QByteArray& bytes, const QString& path) { return parseJsonObject(bytes, path); }

QByteArray writeFileStoreFile(const Json& values) { return QByteArray::fromStdString(values.dump(2)); }

QString jsonTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return QStringLiteral("Null");
    case Json::value_t::boolean: return QStringLiteral("bool");
    case Json::value_t::number_integer:
    // Signed and unsigned integers both report as 'int'.
    case Json::value_t::number_unsigned: return QStringLiteral("int");
    case Json::value_t::number_float: return QStringLiteral("double");
    case Json::value_t::string: return QStringLiteral("String");
    case Json::value_t::array: return QStringLiteral("List<dynamic>");
    case Json::value_t::object: return QStringLiteral("Map<String, dynamic>");
    default: return QStringLiteral("dynamic");
  }
}

void throwTypeError(const Json& found, const char* wanted) {
  throw kit::TypeError(QStringLiteral("type '%1' is not a subtype of type '%2?' in type cast")
                           .arg(jsonTypeName(found), QString::fromLatin1(wanted)));
}

Json jsonFromVariant(const QVariant& value) {
  // An invalid QVariant and a null one both become JSON null.
  if (!value.isValid() || value.isNull()) return nullptr;
  switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // Every integer type, the unsigned ones included, is stored through qint64.
    case QMetaType::ULongLong: return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QString: return value.toString().toStdString();
    default: break;
  }
  // Lists and maps become arrays and objects, carried over as compact JSON text; anything else
  // falls back to the variant's string form.
  const QJsonValue json = QJsonValue::fromVariant(value);
  if (json.isObject() || json.isArray()) {
    const QByteArray bytes = json.isObject() ? QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact)
                                             : QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact);
    return Json::parse(bytes.constBegin(), bytes.constEnd());
  }
  return value.toString().toStdString();
}

QVariant variantFromJson(const Json& value) {
  switch (value.type()) {
    // A valid variant holding nullptr, so a stored null differs from the invalid QVariant given
    // for an absent key.
    case Json::value_t::null: return QVariant::fromValue(nullptr);
    case Json::value_t::boolean: return value.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return QVariant::fromValue(value.get<qint64>());
    case Json::value_t::number_float: return value.get<double>();
    case Json::value_t::string: return QString::fromStdString(value.get<std::string>());
    default: {
      // Arrays and objects go through their JSON text and come back as a QVariantList or a
      // QVariantMap.
      const std::string text = value.dump();
      return QJsonDocument::fromJson(QByteArray::fromStdString(text)).toVariant();
    }
  }
}

}  // namespace platform
