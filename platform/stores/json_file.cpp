/*
 * Reads store files, writes them through QSaveFile and drives SnapshotWriter. Each change bumps a
 * generation counter and schedules at most one flush for a later event-loop turn. That flush
 * writes the newest snapshot to every path and reports its generation and any error through
 * flushed. Each change() waits on flushed until its generation is on disk, or until a flush at or
 * past it fails.
 */
#include "json_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

#include <QCoroSignal>

namespace platform {

StoreError::StoreError(const QString& message, const QString& path)
    : m_printed(QStringLiteral("FileSystemException: %1, path = '%2'").arg(message, path)) {}

StoreError StoreError::fromPrinted(QString printed) {
  StoreError error;
  error.m_printed = std::move(printed);
  return error;
}

std::optional<QByteArray> readStoreFile(const QString& path) {
  QFile file(path);
  if (!file.exists()) return std::nullopt;
  if (!file.open(QIODevice::ReadOnly)) throw StoreError(QStringLiteral("Cannot open file: ") + file.errorString(), path);
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw StoreError(QStringLiteral("Cannot read file: ") + file.errorString(), path);
  return bytes;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
  const QFileInfo info(path);
  if (!QDir().mkpath(info.absolutePath()))
    throw StoreError(QStringLiteral("Cannot create directory"), info.absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw StoreError(QStringLiteral("Cannot open file: ") + file.errorString(), path);
  // A short write or a failed commit leaves the target untouched, and the uncommitted temporary
  // file is discarded when file goes out of scope.
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw StoreError(QStringLiteral("Cannot write file: ") + file.errorString(), path);
}

SnapshotWriter::SnapshotWriter(QStringList paths, std::function<QByteArray()> snapshot, QObject* parent)
    : QObject(parent), m_paths(std::move(paths)), m_snapshot(std::move(snapshot)) {
  if (QCoreApplication::instance())
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &SnapshotWriter::flushPending);
}

void SnapshotWriter::flushPending() {
  if (m_scheduled) flush();
}

void SnapshotWriter::settle() {
  // Each round writes what is scheduled and hands the waiters their queued wake-up now; a waiter
  // that writes again when it wakes asks for another round.
  while (m_scheduled || m_waiting > 0) {
    // The counts taken before the round tell whether it made progress, since a waiter that
    // completes lowers m_waiting.
    const int waiting = m_waiting;
    const bool scheduled = m_scheduled;
    flushPending();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (!scheduled && m_waiting == waiting) break;  // nothing left that a round can settle
  }
}

QCoro::Task<> SnapshotWriter::changed() {
  ++m_waiting;
  // Lowers m_waiting on every exit, a thrown failure included, so settle sees the call as
  // complete.
  const struct Done {
    int& waiting;
    ~Done() { --waiting; }
  } done{m_waiting};
  const quint64 mine = ++m_generation;
  // Changes made before the flush share one write: three writes in a row get generations 1, 2 and
  // 3 but only one timer, and the flush writes generation 3 for all of them.
  if (!m_scheduled) {
    m_scheduled = true;
    QTimer::singleShot(0, this, &SnapshotWriter::flush);
  }
  while (m_onDisk < mine) {
    const auto [generation, error] = co_await qCoro(this, &SnapshotWriter::flushed);
    // A report for an older generation does not end the wait, even when it carries an error.
    if (generation >= mine && !error.isEmpty()) throw StoreError::fromPrinted(error);
  }
}

void SnapshotWriter::flush() {
  // If flushPending already did the write, the timer's later call finds nothing to do.
  if (!m_scheduled) return;
  m_scheduled = false;
  const quint64 generation = m_generation;
  QString error;
  try {
    const QByteArray bytes = m_snapshot();
    for (const QString& path : std::as_const(m_paths)) writeFileAtomically(path, bytes);
  } catch (const kit::Failure& failure) {
    error = failure.printed();
  }
  // Only a write of every path advances m_onDisk; a failure stops at that path, and the next
  // change writes a fresh snapshot.
  if (error.isEmpty()) m_onDisk = generation;
  Q_EMIT flushed(generation, error);
}

}  // namespace platform
