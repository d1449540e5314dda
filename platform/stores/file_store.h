// The small key-value file store. Its default container is a JSON file in the user's documents
// folder with a backup copy beside it. Reads are answered from memory; a write changes memory at
// once and writes the file in the background (atomic replace).
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {

class FileStore : public QObject {
  Q_OBJECT
public:
  // Opens and loads the default container; fails (kit::Failure) when it cannot be opened.
  static QCoro::Task<FileStore*> openDefault();
  // The opened default container; null before openDefault completed.
  static FileStore* defaultContainer();

  // Absent gives an invalid QVariant.
  [[nodiscard]] QVariant read(const QString& key) const;
  // Typed read of a boolean; absent gives nothing, another type throws kit::TypeError.
  [[nodiscard]] std::optional<bool> readBool(const QString& key) const;
  QCoro::Task<> write(const QString& key, const QVariant& value);

  // $BRENVALE_DOCUMENTS_DIR when set, else the user's documents folder.
  [[nodiscard]] static QString filePath();
  static void reset();

  ~FileStore() override;

private:
  FileStore();
  struct Impl;
  Impl* d;
};

}  // namespace platform
