/*
 * Turns the raw bytes of a channel reply into a MethodReply. Empty bytes mean no answer. Anything
 * else must be JSON of the codec's reply shape, and any failure is thrown as kit::FormatError
 * naming the channel.
 */
#include <QJsonDocument>

#include "channel.h"
#include "engine/method_codec.h"
#include "kit/json_reader.h"

namespace platform {

namespace {
// Details as the host gave them: a text, any other JSON value, or nothing for null.
QVariant detailsValue(const nlohmann::json& details) {
  if (details.is_null()) return {};
  if (details.is_string()) return QString::fromStdString(details.get<std::string>());
  const QByteArray text = QByteArray::fromStdString(details.dump());
  // Wrapping the value in an array lets any JSON value, scalar or not, go through QJsonDocument;
  // the first element is then the value itself.
  return QJsonDocument::fromJson("[" + text + "]").toVariant().toList().value(0);
}
}  // namespace

MethodReply decodeReply(const QByteArray& bytes, const QString& channel) {
  MethodReply reply;
  if (bytes.isEmpty()) return reply;
  reply.answered = true;
  nlohmann::json json;
  try {
    json = kit::readJson(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  } catch (const kit::FormatError& e) {
    // Keeps the reader's message and adds the channel the reply came on.
    throw kit::FormatError(e.message() + QStringLiteral(" in a reply on channel ") + channel);
  }
  std::optional<engine::codec::Reply> read = engine::codec::readReply(std::move(json));
  if (!read) throw kit::FormatError(QStringLiteral("Unexpected reply on channel ") + channel);
  if (read->isError) {
    reply.hasError = true;
    reply.errorCode = QString::fromStdString(read->errorCode);
    if (read->errorMessage) reply.errorMessage = QString::fromStdString(*read->errorMessage);
    reply.errorDetails = detailsValue(read->errorDetails);
    return reply;
  }
  reply.result = std::move(read->result);
  return reply;
}

}  // namespace platform
