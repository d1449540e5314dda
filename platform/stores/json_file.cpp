#include "json_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>
#include <QTimer>

#include <QCoroSignal>

namespace platform {

using Json = nlohmann::ordered_json;

StoreError::StoreError(const QString& message, const QString& path)
    : m_printed(QStringLiteral("FileSystemException: %1, path = '%2'").arg(message, path)) {}

StoreError StoreError::fromPrinted(QString printed) {
  StoreError error;
  error.m_printed = std::move(printed);
  return error;
}

std::optional<Json> readJsonObject(const QString& path) {
  QFile file(path);
  if (!file.exists()) return std::nullopt;
  if (!file.open(QIODevice::ReadOnly)) throw StoreError(QStringLiteral("Cannot open file: ") + file.errorString(), path);
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw StoreError(QStringLiteral("Cannot read file: ") + file.errorString(), path);
  Json value;
  try {
    value = Json::parse(bytes.constBegin(), bytes.constEnd());
  } catch (const nlohmann::json::parse_error& e) {
    throw kit::FormatError(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(e.what()), path));
  }
  if (!value.is_object()) throw kit::FormatError(QStringLiteral("Expected a JSON object (%1)").arg(path));
  return value;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
  const QFileInfo info(path);
  if (!QDir().mkpath(info.absolutePath()))
    throw StoreError(QStringLiteral("Cannot create directory"), info.absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw StoreError(QStringLiteral("Cannot open file: ") + file.errorString(), path);
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw StoreError(QStringLiteral("Cannot write file: ") + file.errorString(), path);
}

QString jsonTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return QStringLiteral("Null");
    case Json::value_t::boolean: return QStringLiteral("bool");
    case Json::value_t::number_integer:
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
  if (!value.isValid() || value.isNull()) return nullptr;
  switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QString: return value.toString().toStdString();
    default: break;
  }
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
    case Json::value_t::null: return QVariant::fromValue(nullptr);
    case Json::value_t::boolean: return value.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return QVariant::fromValue(value.get<qint64>());
    case Json::value_t::number_float: return value.get<double>();
    case Json::value_t::string: return QString::fromStdString(value.get<std::string>());
    default: {
      const std::string text = value.dump();
      return QJsonDocument::fromJson(QByteArray::fromStdString(text)).toVariant();
    }
  }
}

SnapshotWriter::SnapshotWriter(QStringList paths, std::function<QByteArray()> snapshot, QObject* parent)
    : QObject(parent), m_paths(std::move(paths)), m_snapshot(std::move(snapshot)) {
  if (QCoreApplication::instance())
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &SnapshotWriter::flushPending);
}

void SnapshotWriter::flushPending() {
  if (m_scheduled) flush();
}

QCoro::Task<> SnapshotWriter::changed() {
  const quint64 mine = ++m_generation;
  if (!m_scheduled) {
    m_scheduled = true;
    QTimer::singleShot(0, this, &SnapshotWriter::flush);
  }
  while (m_onDisk < mine) {
    const auto [generation, error] = co_await qCoro(this, &SnapshotWriter::flushed);
    if (generation >= mine && !error.isEmpty()) throw StoreError::fromPrinted(error);
  }
}

void SnapshotWriter::flush() {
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
  if (error.isEmpty()) m_onDisk = generation;
  Q_EMIT flushed(generation, error);
}

}  // namespace platform
