// Method calls over the engine's named channels: {"method": name, "args": ...} answered by
// {"result": ...}, {"error": {"code", "message", "details"}} or nothing (nobody answered).
#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include "engine/app_binding.h"
#include "kit/failure.h"

namespace platform {

// The messenger and its functions as the engine handed them over; null when there is none.
void setMessenger(engine::MessengerHandle messenger);
[[nodiscard]] EngineMessengerRef messenger();

// The raw reply to one message; empty when nobody answered.
QCoro::Task<QByteArray> send(QString channel, QByteArray message);

struct MethodReply {
  bool answered = false;  // false: zero bytes
  bool hasError = false;
  QString errorCode;
  std::optional<QString> errorMessage;
  QVariant errorDetails;
  nlohmann::json result;  // null when the reply carried no result
};

// Sends one method call and decodes the reply; an undecodable reply throws kit::FormatError.
QCoro::Task<MethodReply> call(QString channel, QString method, nlohmann::json args);

// The reply bytes of a call on channel, decoded as call() does. A reply is outside input: its
// reading is linear in its size and keys, and an undecodable one (not JSON, nested deeper than
// kit::kMaxJsonDepth, not an object) throws kit::FormatError without quoting it.
[[nodiscard]] MethodReply decodeReply(const QByteArray& bytes, const QString& channel);

// Nobody answered a method on a channel (no native side).
class MissingPluginException : public kit::Failure {
public:
  MissingPluginException(QString method, QString channel)
      : m_method(std::move(method)), m_channel(std::move(channel)) {}
  [[nodiscard]] QString printed() const override {
    return QStringLiteral("MissingPluginException(No implementation found for method %1 on channel %2)")
        .arg(m_method, m_channel);
  }

private:
  QString m_method, m_channel;
};

// The usual reading of a reply: nothing → MissingPluginException, an error → PlatformException
// with the host's code, message and details, else the result (possibly null).
QCoro::Task<nlohmann::json> invokeMethod(QString channel, QString method, nlohmann::json args);

}  // namespace platform
