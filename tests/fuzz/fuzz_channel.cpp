// The channel decoders: a method call as a plugin reads it (first byte even) and a reply as the
// application reads it (odd); the rest is the message. Each decoded message is encoded again,
// decoded and compared.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include "common/method_call.h"
#include "fuzz_check.h"
#include "kit/failure.h"
#include "messaging/channel.h"

namespace {

const QString kChannel = QStringLiteral("fuzz");

void decodeCall(const uint8_t* data, size_t size) {
  const auto first = plugin::parseMethodCall(data, size);
  if (!first) return;
  const std::string text = nlohmann::json{{"method", first->method}, {"args", first->args}}.dump();
  const auto second = plugin::parseMethodCall(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  fuzz::check(second && second->method == first->method && second->args == first->args, "method call changed");
}

// Details as the plugin would send them: JSON text of the QVariant the reply carries.
nlohmann::json detailsJson(const QVariant& details) {
  if (!details.isValid()) return nullptr;
  const QByteArray wrapped = QJsonDocument(QJsonArray{QJsonValue::fromVariant(details)}).toJson(QJsonDocument::Compact);
  return nlohmann::json::parse(wrapped.constBegin(), wrapped.constEnd()).at(0);
}

QByteArray encodeReply(const platform::MethodReply& reply) {
  if (!reply.answered) return {};
  nlohmann::json json;
  if (reply.hasError) {
    json["error"] = {{"code", reply.errorCode.toStdString()},
                     {"message", reply.errorMessage ? nlohmann::json(reply.errorMessage->toStdString()) : nullptr},
                     {"details", detailsJson(reply.errorDetails)}};
  } else {
    json["result"] = reply.result;
  }
  return QByteArray::fromStdString(json.dump());
}

void decodeReply(const QByteArray& bytes) {
  const platform::MethodReply first = platform::decodeReply(bytes, kChannel);
  const QByteArray encoded = encodeReply(first);
  const platform::MethodReply second = platform::decodeReply(encoded, kChannel);
  // Details pass through Qt's JSON, which may change a number's type: compare their encodings.
  fuzz::check(first.answered == second.answered && first.hasError == second.hasError &&
                  first.errorCode == second.errorCode && first.errorMessage == second.errorMessage &&
                  first.result == second.result && encodeReply(second) == encoded,
              "reply changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  try {
    if (data[0] % 2 == 0)
      decodeCall(data + 1, size - 1);
    else
      decodeReply(fuzz::bytesOf(data + 1, size - 1));
  } catch (const kit::FormatError& e) {
    fuzz::checkNotQuoting(e.printed());
  }
  return 0;
}
