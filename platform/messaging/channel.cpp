/*
 * Holds the engine messenger for the whole module and turns its callback-style send into
 * coroutines. send waits for one raw reply, call encodes a method call and decodes the reply, and
 * invokeMethod turns the decoded reply into a result or an exception. Until setMessenger gets a
 * messenger, every send yields an empty reply, which is read as nobody answered.
 */
#include "channel.h"

#include "engine/method_codec.h"
#include "engine_api.h"

#include <QObject>

#include <QCoroSignal>

namespace platform {

namespace {
engine::MessengerHandle g_messenger;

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

void setMessenger(engine::MessengerHandle messenger) {
  // An incomplete set of functions counts as no engine at all.
  g_messenger = messenger ? messenger : engine::MessengerHandle();
}
EngineMessengerRef messenger() { return g_messenger.ref; }
const EngineApi& engineApi() { return g_messenger.functions; }

QCoro::Task<QByteArray> send(QString channel, QByteArray message) {
  // Without an engine nobody can answer.
  if (!g_messenger) co_return QByteArray();
  // The receiver lives in the coroutine frame, which stays suspended at the await below until the
  // reply, so the pointer handed to the engine is still valid when onReply runs.
  ReplyReceiver receiver;
  const QByteArray name = channel.toUtf8();
  g_messenger.functions.send(g_messenger.ref, name.constData(), reinterpret_cast<const uint8_t*>(message.constData()),
                      size_t(message.size()), &ReplyReceiver::onReply, &receiver);
  // Resumes when onReply emits; an empty reply means nobody answered.
  const QByteArray reply = co_await qCoro(&receiver, &ReplyReceiver::replied);
  co_return reply;
}

QCoro::Task<MethodReply> call(QString channel, QString method, nlohmann::json args) {
  const QByteArray message = QByteArray::fromStdString(engine::codec::encodeCall(method.toStdString(), std::move(args)));
  const QByteArray bytes = co_await send(channel, message);
  co_return decodeReply(bytes, channel);
}

QCoro::Task<nlohmann::json> invokeMethod(QString channel, QString method, nlohmann::json args) {
  const MethodReply reply = co_await call(channel, method, std::move(args));
  // Zero reply bytes become MissingPluginException, which names the method and channel.
  if (!reply.answered) throw MissingPluginException(method, channel);
  if (reply.hasError) throw kit::PlatformException(reply.errorCode, reply.errorMessage, reply.errorDetails);
  co_return reply.result;
}

}  // namespace platform

#include "channel.moc"
