#include "channel.h"

#include "engine_api.h"

#include <QJsonDocument>
#include <QObject>

#include <QCoroSignal>

namespace platform {

namespace {
EngineMessengerRef g_messenger = nullptr;

// Receives one reply on the UI thread (the engine delivers replies through the event loop).
class ReplyReceiver : public QObject {
  Q_OBJECT
public:
  static void onReply(const uint8_t* reply, size_t size, void* user) {
    auto* self = static_cast<ReplyReceiver*>(user);
    Q_EMIT self->replied(QByteArray(reinterpret_cast<const char*>(reply), qsizetype(size)));
  }
Q_SIGNALS:
  void replied(QByteArray reply);
};
}  // namespace

void setMessenger(EngineMessengerRef messenger) { g_messenger = messenger; }
EngineMessengerRef messenger() { return g_messenger; }

QCoro::Task<QByteArray> send(QString channel, QByteArray message) {
  // Without an engine nobody can answer.
  if (!g_messenger || !engineApi().send) co_return QByteArray();
  ReplyReceiver receiver;
  const QByteArray name = channel.toUtf8();
  engineApi().send(g_messenger, name.constData(), reinterpret_cast<const uint8_t*>(message.constData()),
                      size_t(message.size()), &ReplyReceiver::onReply, &receiver);
  const QByteArray reply = co_await qCoro(&receiver, &ReplyReceiver::replied);
  co_return reply;
}

// Kept out of the coroutine (g++ 12 cannot put a braced JSON object's literals in its frame).
QByteArray encodeCall(const QString& method, nlohmann::json args) {
  const nlohmann::json message = {{"method", method.toStdString()}, {"args", std::move(args)}};
  return QByteArray::fromStdString(message.dump());
}

QCoro::Task<MethodReply> call(QString channel, QString method, nlohmann::json args) {
  const QByteArray bytes = co_await send(channel, encodeCall(method, std::move(args)));
  MethodReply reply;
  if (bytes.isEmpty()) co_return reply;
  reply.answered = true;
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd());
  } catch (const nlohmann::json::parse_error& e) {
    throw kit::FormatError(QString::fromUtf8(e.what()));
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
    co_return reply;
  }
  if (const auto result = json.find("result"); result != json.end()) reply.result = *result;
  co_return reply;
}

QCoro::Task<nlohmann::json> invokeMethod(QString channel, QString method, nlohmann::json args) {
  const MethodReply reply = co_await call(channel, method, std::move(args));
  if (!reply.answered) throw MissingPluginException(method, channel);
  if (reply.hasError) throw kit::PlatformException(reply.errorCode, reply.errorMessage, reply.errorDetails);
  co_return reply.result;
}

}  // namespace platform

#include "channel.moc"
