#include <QJsonDocument>

#include "channel.h"
#include "kit/json_reader.h"

namespace platform {

MethodReply decodeReply(const QByteArray& bytes, const QString& channel) {
  MethodReply reply;
  if (bytes.isEmpty()) return reply;
  reply.answered = true;
  nlohmann::json json;
  try {
    json = kit::readJson(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  } catch (const kit::FormatError& e) {
    throw kit::FormatError(e.message() + QStringLiteral(" in a reply on channel ") + channel);
  }
  if (!json.is_object()) throw kit::FormatError(QStringLiteral("Unexpected reply on channel ") + channel);
  if (const auto error = json.find("error"); error != json.end() && error->is_object()) {
    reply.hasError = true;
    const auto code = error->find("code");
    reply.errorCode = code != error->end() && code->is_string() ? QString::fromStdString(code->get<std::string>())
                                                                 : QStringLiteral("error");
    const auto msg = error->find("message");
    if (msg != error->end() && msg->is_string()) reply.errorMessage = QString::fromStdString(msg->get<std::string>());
    const auto details = error->find("details");
    if (details != error->end() && !details->is_null()) {
      const std::string text = details->dump();
      reply.errorDetails = details->is_string()
                               ? QVariant(QString::fromStdString(details->get<std::string>()))
                               : QJsonDocument::fromJson("[" + QByteArray::fromStdString(text) + "]").toVariant().toList().value(0);
    }
    return reply;
  }
  if (const auto result = json.find("result"); result != json.end()) reply.result = std::move(*result);
  return reply;
}

}  // namespace platform
