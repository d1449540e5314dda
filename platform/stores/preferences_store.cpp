/*
 * Keeps the preferences file in memory as our keys, stripped of their prefix, plus foreign
 * entries, loaded by getInstance into one process-wide instance. Typed getters read only our keys
 * and throw on a type mismatch. Each setter or remove edits memory and returns the
 * SnapshotWriter's task, which rewrites the single file with the foreign entries left as they
 * were.
 */
#include "preferences_store.h"

#include <QDir>
#include <QStandardPaths>

#include "json_file.h"

namespace platform {

using Json = nlohmann::ordered_json;

namespace {
PreferencesStore* g_instance = nullptr;
}  // namespace

struct PreferencesStore::Impl {
  QString path;
  PreferencesFile content;  // entries without our prefix are kept but not served
  // Refers to the member of content, so it stays valid when getInstance assigns a freshly read
  // file to content.
  Json& values = content.values;
  SnapshotWriter* writer = nullptr;

  const Json* find(const QString& key) const {
    const auto it = values.find(key.toStdString());
    return it == values.end() ? nullptr : &*it;
  }
  QByteArray snapshot() const { return writePreferencesFile(content); }
};

PreferencesStore::PreferencesStore() : d(new Impl) {
  d->path = filePath();
  d->writer = new SnapshotWriter({d->path}, [this] { return d->snapshot(); }, this);
}

QString PreferencesStore::filePath() {
  QString dir = qEnvironmentVariable("BRENVALE_DATA_DIR");
  // An empty variable falls back to the application data folder just as an unset one does.
  if (dir.isEmpty())
    dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/brenvaleschool");
  return QDir(dir).filePath(QStringLiteral("shared_preferences.json"));
}

QCoro::Task<PreferencesStore*> PreferencesStore::getInstance() {
  if (g_instance) co_return g_instance;
  // Loaded before the instance is published: a file that cannot be read or parsed fails this
  // call and leaves no half-loaded instance behind.
  std::unique_ptr<PreferencesStore> store(new PreferencesStore());
  // If the file is absent the store starts empty, and the first write creates the file and its
  // folder.
  if (const auto bytes = readStoreFile(store->d->path))
    store->d->content = readPreferencesFile(*bytes, store->d->path);
  g_instance = store.release();
  co_return g_instance;
}

void PreferencesStore::reset() {
  // Pending writes reach the disk and their waiters complete now; the store is deleted later.
  if (g_instance) {
    g_instance->d->writer->settle();
    g_instance->deleteLater();
  }
  g_instance = nullptr;
}

std::optional<bool> PreferencesStore::getBool(const QString& key) const {
  const Json* value = d->find(key);
  if (!value) return std::nullopt;
  // For example, a string stored under the key makes getBool throw "type 'String' is not a subtype
  // of type 'bool?' in type cast".
  if (!value->is_boolean()) throwTypeError(*value, "bool");
  return value->get<bool>();
}

std::optional<qint64> PreferencesStore::getInt(const QString& key) const {
  const Json* value = d->find(key);
  if (!value) return std::nullopt;
  // A float such as 3.0 is not an integer here, and the error names its type as 'double'.
  if (!value->is_number_integer()) throwTypeError(*value, "int");
  return value->get<qint64>();
}

std::optional<QString> PreferencesStore::getString(const QString& key) const {
  const Json* value = d->find(key);
  if (!value) return std::nullopt;
  if (!value->is_string()) throwTypeError(*value, "String");
  return QString::fromStdString(value->get<std::string>());
}

// True for a value of any type, a JSON null included.
bool PreferencesStore::containsKey(const QString& key) const { return d->find(key) != nullptr; }

QCoro::Task<> PreferencesStore::setBool(const QString& key, bool value) {
  // An existing key keeps its place in the file's order, while a new key is appended at the end.
  d->values[key.toStdString()] = value;
  return d->writer->changed();
}

QCoro::Task<> PreferencesStore::setInt(const QString& key, qint64 value) {
  d->values[key.toStdString()] = value;
  return d->writer->changed();
}

QCoro::Task<> PreferencesStore::setString(const QString& key, const QString& value) {
  d->values[key.toStdString()] = value.toStdString();
  return d->writer->changed();
}

QCoro::Task<> PreferencesStore::remove(const QString& key) {
  // Removing an absent key changes nothing in memory but still schedules a write.
  d->values.erase(key.toStdString());
  return d->writer->changed();
}

}  // namespace platform

platform::PreferencesStore::~PreferencesStore() { delete d; }
