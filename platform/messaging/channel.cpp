#include "channel.h"

#include "engine_api.h"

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
  co_return decodeReply(bytes, channel);
}

QCoro::Task<nlohmann::json> invokeMethod(QString channel, QString method, nlohmann::json args) {
  const MethodReply reply = co_await call(channel, method, std::move(args));
  if (!reply.answered) throw MissingPluginException(method, channel);
  if (reply.hasError) throw kit::PlatformException(reply.errorCode, reply.errorMessage, reply.errorDetails);
  co_return reply.result;
}

}  // namespace platform

#include "channel.moc"
