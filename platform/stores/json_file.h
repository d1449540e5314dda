// Shared plumbing of the two stores: loading a JSON object from a file and writing snapshots of
// memory to disk in a later turn of the event loop, in order, each file replaced atomically.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

#include "kit/failure.h"
#include "store_files.h"

namespace platform {

// A file of a store that cannot be read or written.
class StoreError : public kit::Failure {
public:
  StoreError(const QString& message, const QString& path);
  // The same failure again, from its printed form (a write reported to several waiters).
  static StoreError fromPrinted(QString printed);
  [[nodiscard]] QString printed() const override { return m_printed; }

private:
  StoreError() = default;
  QString m_printed;
};

// Reads a file's bytes. Absent gives nothing; unreadable throws StoreError.
std::optional<QByteArray> readStoreFile(const QString& path);

// Writes bytes to path atomically (temporary file, then rename): a crash keeps the old file.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// Persists snapshots of a store's memory. Every change calls changed(); the returned task
// completes once a snapshot that includes that change is on disk, or fails with the write's
// failure. Snapshots are written one at a time in a later turn of the event loop, always of
// the newest memory, so a later change is never overtaken by an earlier one.
class SnapshotWriter : public QObject {
  Q_OBJECT
public:
  // snapshot() gives the bytes of the whole store; each path receives them in order.
  SnapshotWriter(QStringList paths, std::function<QByteArray()> snapshot, QObject* parent = nullptr);

  QCoro::Task<> changed();
  // Writes a scheduled snapshot now (before the store goes away or the application quits).
  void flushPending();
  // Writes a scheduled snapshot now and lets every waiting change() complete before this
  // returns, so that none is left suspended on a writer that goes away.
  void settle();

Q_SIGNALS:
  void flushed(quint64 generation, QString error);

private:
  void flush();

  QStringList m_paths;
  std::function<QByteArray()> m_snapshot;
  quint64 m_generation = 0;
  quint64 m_onDisk = 0;
  bool m_scheduled = false;
  int m_waiting = 0;  // change() calls not yet complete
};

}  // namespace platform
