/*
 * Holds one JSON object of values in memory, loaded by openDefault into a single process-wide
 * store; read and readBool answer from it. Each write changes the object at once and hands the
 * saving to a SnapshotWriter, which writes the whole object to the main file and then to its
 * backup. reset settles pending writes and forgets the store, so a later openDefault loads the
 * file anew.
 */
#include "file_store.h"

#include <QDir>
#include <QStandardPaths>

#include "json_file.h"

namespace platform {

using Json = nlohmann::ordered_json;

namespace {
FileStore* g_default = nullptr;
constexpr char kFileName[] = "brenvale_store.json";
}  // namespace

struct FileStore::Impl {
  QString path;
  Json values = Json::object();
  SnapshotWriter* writer = nullptr;

  QString backupPath() const { return path + QStringLiteral(".bak"); }
};

FileStore::FileStore() : d(new Impl) {
  d->path = filePath();
  // The main file first, then its backup: a crash between the two leaves one good copy.
  d->writer = new SnapshotWriter({d->path, d->backupPath()},
                                 [this] { return writeFileStoreFile(d->values); }, this);
}

FileStore::~FileStore() { delete d; }

QString FileStore::filePath() {
  QString dir = qEnvironmentVariable("BRENVALE_DOCUMENTS_DIR");
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QDir(dir).filePath(QString::fromLatin1(kFileName));
}

QCoro::Task<FileStore*> FileStore::openDefault() {
  // A second call returns the loaded store without reading the files again.
  if (g_default) co_return g_default;
  std::unique_ptr<FileStore> store(new FileStore());
  // A damaged main file falls back to the backup copy; only when neither can be read does the
  // open fail, so nothing stored is silently dropped.
  auto readFile = [](const QString& path) -> std::optional<Json> {
    if (const auto bytes = readStoreFile(path)) return readFileStoreFile(*bytes, path);
    return std::nullopt;
  };
  std::optional<Json> content;
  try {
    content = readFile(store->d->path);
  } catch (const kit::Failure&) {
    content = readFile(store->d->backupPath());
    if (!content) throw;
  }
  // If the main file is absent, the backup is read instead; if both are absent, the store starts
  // as an empty object.
  if (!content) content = readFile(store->d->backupPath());
  if (content) store->d->values = std::move(*content);
  g_default = store.release();
  co_return g_default;
}

FileStore* FileStore::defaultContainer() { return g_default; }

void FileStore::reset() {
  if (g_default) {
    g_default->d->writer->settle();
    g_default->deleteLater();
  }
  g_default = nullptr;
}

QVariant FileStore::read(const QString& key) const {
  const auto it = d->values.find(key.toStdString());
  // An absent key gives an invalid QVariant, while a stored JSON null comes back as a valid
  // variant holding nullptr.
  if (it == d->values.end()) return {};
  return variantFromJson(*it);
}

std::optional<bool> FileStore::readBool(const QString& key) const {
  const auto it = d->values.find(key.toStdString());
  if (it == d->values.end()) return std::nullopt;
  if (!it->is_boolean()) throwTypeError(*it, "bool");
  return it->get<bool>();
}

QCoro::Task<> FileStore::write(const QString& key, const QVariant& value) {
  // An invalid or null QVariant is stored as JSON null, so the key stays present rather than being
  // removed.
  d->values[key.toStdString()] = jsonFromVariant(value);
  return d->writer->changed();
}

}  // namespace platform
