// The preferences store: typed key-value pairs kept in one JSON file. Reads are answered from
// memory; a write changes memory at once and reaches disk in the background, its task completes
// once the value is on disk. The file is replaced atomically, so a crash mid-write keeps the old
// content.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace platform {

class PreferencesStore : public QObject {
  Q_OBJECT
public:
  // The process-wide instance; the first call loads the file. The same instance every time.
  // Fails (kit::Failure) when the file cannot be read or parsed.
  static QCoro::Task<PreferencesStore*> getInstance();

  // Typed reads; absent gives nothing, a value of another type throws kit::TypeError.
  [[nodiscard]] std::optional<bool> getBool(const QString& key) const;
  [[nodiscard]] std::optional<qint64> getInt(const QString& key) const;
  [[nodiscard]] std::optional<QString> getString(const QString& key) const;
  [[nodiscard]] bool containsKey(const QString& key) const;

  // Writes and removal; the returned task completes when the change is on disk and fails
  // (kit::Failure) when it cannot be written.
  QCoro::Task<> setBool(const QString& key, bool value);
  QCoro::Task<> setInt(const QString& key, qint64 value);
  QCoro::Task<> setString(const QString& key, const QString& value);
  QCoro::Task<> remove(const QString& key);

  // Where the file lives: $BRENVALE_DATA_DIR when set, else the user's application data folder.
  [[nodiscard]] static QString filePath();

  // Forgets the process-wide instance (the run ends, or a test restarts the application).
  static void reset();

  ~PreferencesStore() override;

private:
  PreferencesStore();
  struct Impl;
  Impl* d;
};

}  // namespace platform
