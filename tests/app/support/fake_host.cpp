/*
 * Stands in for the engine's messenger in tests. A single EngineMessengerOpaque, made by Host and
 * reached through g_messenger, holds the app's channel handlers, the test's scripted host handlers
 * and a log of each call the app sent. Messages and replies are queued as zero-delay timers on the
 * messenger's context object, so they arrive on a later event-loop turn, and pending counts those
 * not yet delivered. sendToApp calls the app's handler directly with a response handle that has a
 * null callback, so the app's answer is dropped. Binding owns a QML engine and a shown window that
 * holds the root item.
 */
#include "fake_host.h"

#include <QTimer>

struct EngineMessengerOpaque {
  QObject context;  // pending deliveries die with the host
  int pending = 0;  // messages and replies not yet delivered
  struct Handler {
    EngineMessageHandler handler;
    void* user;
  };
  QHash<QString, Handler> appHandlers;  // set by the app through the C API
  QHash<QString, fake::MethodHandler> hostHandlers;
  QList<fake::Call> calls;
};

struct EngineResponseHandleOpaque {
  EngineReplyCallback callback;
  void* user;
};

namespace {
EngineMessengerOpaque* g_messenger = nullptr;

void deliverReply(EngineReplyCallback callback, void* user, QByteArray bytes) {
  if (!callback || !g_messenger) return;
  ++g_messenger->pending;
  // Timers tied to context are cancelled when the messenger is deleted, so a reply queued in one
  // run cannot fire after its Host is gone.
  QTimer::singleShot(0, &g_messenger->context, [callback, user, bytes] {
    --g_messenger->pending;
    callback(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), user);
  });
}

// The engine's messenger functions, handed to the app through the binding as the engine does.
void hostSetHandler(EngineMessengerRef messenger, const char* channel, EngineMessageHandler handler,
                    void* user_data) {
  if (handler)
    messenger->appHandlers.insert(QString::fromUtf8(channel), {handler, user_data});
  else
    messenger->appHandlers.remove(QString::fromUtf8(channel));
}

void hostSend(EngineMessengerRef messenger, const char* channel, const uint8_t* message,
              size_t message_size, EngineReplyCallback reply_callback, void* user_data) {
  const QString name = QString::fromUtf8(channel);
  const QByteArray bytes(reinterpret_cast<const char*>(message), qsizetype(message_size));
  ++messenger->pending;
  QTimer::singleShot(0, &messenger->context, [messenger, name, bytes, reply_callback, user_data] {
    --messenger->pending;
    // Parsing does not throw. Bytes that are not JSON give a discarded value, so method and args
    // stay empty and the call is still logged.
    nlohmann::json call = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    const QString method = call.is_object() ? QString::fromStdString(call.value("method", std::string())) : QString();
    const nlohmann::json args = call.is_object() ? call.value("args", nlohmann::json()) : nlohmann::json();
    messenger->calls.append({name, method, args});
    const auto handler = messenger->hostHandlers.constFind(name);
    // With no host handler for the channel, or one that returns nothing, the reply stays empty and
    // is still delivered as an unanswered call.
    QByteArray reply;
    if (handler != messenger->hostHandlers.constEnd()) {
      if (const auto answer = (*handler)(method, args)) reply = QByteArray::fromStdString(answer->dump());
    }
    deliverReply(reply_callback, user_data, reply);
  });
}

void hostSendResponse(EngineMessengerRef, EngineResponseHandle response, const uint8_t* reply,
                      size_t reply_size) {
  deliverReply(response->callback, response->user,
               reply ? QByteArray(reinterpret_cast<const char*>(reply), qsizetype(reply_size)) : QByteArray());
  // The response handle is freed once it is answered, so the app must answer each handle exactly
  // once.
  delete response;
}

}  // namespace

namespace fake {

// Every hook goes through g_messenger, so one Host is live at a time.
Host::Host() { g_messenger = new EngineMessengerOpaque; }
Host::~Host() {
  delete g_messenger;
  g_messenger = nullptr;
}
engine::MessengerHandle Host::messenger() const {
  // The app answers from the UI thread only, so posting is answering.
  return {g_messenger, {&hostSetHandler, &hostSend, &hostSendResponse, &hostSendResponse}};
}
void Host::handle(const QString& channel, MethodHandler handler) { g_messenger->hostHandlers.insert(channel, std::move(handler)); }
void Host::unhandle(const QString& channel) { g_messenger->hostHandlers.remove(channel); }
int Host::pending() const { return g_messenger->pending; }
const QList<Call>& Host::calls() const { return g_messenger->calls; }
QList<Call> Host::callsOn(const QString& channel) const {
  QList<Call> out;
  for (const Call& c : g_messenger->calls)
    if (c.channel == channel) out << c;
  return out;
}

void Host::sendToApp(const QString& channel, const nlohmann::json& message) {
  const auto handler = g_messenger->appHandlers.constFind(channel);
  if (handler == g_messenger->appHandlers.constEnd()) return;
  const std::string bytes = message.dump();
  handler->handler(g_messenger, channel.toUtf8().constData(), reinterpret_cast<const uint8_t*>(bytes.data()),
                   bytes.size(), new EngineResponseHandleOpaque{nullptr, nullptr}, handler->user);
}

Binding::Binding(engine::MessengerHandle messenger, QString assetFolder)
    : m_engine(new QQmlEngine), m_window(new QQuickWindow), m_messenger(messenger), m_assets(std::move(assetFolder)) {
  // A shown 1280×720 window gives root-item sizes and window grabs known starting dimensions.
  m_window->resize(1280, 720);
  m_window->show();
}

Binding::~Binding() {
  delete m_root;
  delete m_window;
  delete m_engine;
}

void Binding::setRootItem(QQuickItem* item) {
  m_root = item;
  item->setParentItem(m_window->contentItem());
  // Keeps the root item the size of the window's content item, both now and after each width or
  // height change.
  auto fit = [this] {
    m_root->setSize(m_window->contentItem()->size());
  };
  QObject::connect(m_window->contentItem(), &QQuickItem::widthChanged, item, fit);
  QObject::connect(m_window->contentItem(), &QQuickItem::heightChanged, item, fit);
  fit();
}

QQuickItem* findItem(QQuickItem* root, const QString& objectName) {
  if (!root) return nullptr;
  if (root->objectName() == objectName) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = findItem(child, objectName)) return found;
  return nullptr;
}

// Unlike findItem, an invisible item hides its whole subtree, including a visible child with the
// wanted name.
QQuickItem* findVisibleItem(QQuickItem* root, const QString& objectName) {
  if (!root || !root->isVisible()) return nullptr;
  if (root->objectName() == objectName) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = findVisibleItem(child, objectName)) return found;
  return nullptr;
}

}  // namespace fake
