#include "messenger.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <mutex>
#include <set>

#include "log.h"

namespace engine {

namespace {

// Never destroyed: a plugin's worker may still answer while the process exits.
std::set<const Messenger*>& liveMessengers() {
  static auto* live = new std::set<const Messenger*>;
  return *live;
}
std::mutex& liveLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

}  // namespace

Messenger::Messenger() {
  // A late answer meant for a messenger that has gone must not match a call of a new one that
  // got the same address: each messenger numbers its calls in a range of its own.
  static uint64_t made = 0;
  m_nextId = (++made << 32) + 1;
  std::lock_guard<std::mutex> lock(liveLock());
  liveMessengers().insert(this);
}

Messenger::~Messenger() {
  close();
  std::lock_guard<std::mutex> lock(liveLock());
  liveMessengers().erase(this);
}

Messenger* Messenger::fromRef(EngineMessengerRef ref) {
  auto* messenger = reinterpret_cast<Messenger*>(ref);
  std::lock_guard<std::mutex> lock(liveLock());
  return liveMessengers().count(messenger) ? messenger : nullptr;
}

void Messenger::postResponse(EngineMessengerRef ref, EngineResponseHandle response,
                             std::vector<uint8_t> reply) {
  auto* messenger = reinterpret_cast<Messenger*>(ref);
  // Held while posting, so the messenger cannot go in between; a posted answer that it has
  // not run by the time it goes is discarded with it.
  std::lock_guard<std::mutex> lock(liveLock());
  if (!liveMessengers().count(messenger)) return;
  QMetaObject::invokeMethod(
      messenger,
      [messenger, response, reply = std::move(reply)]() mutable {
        messenger->respond(response, std::move(reply));
      },
      Qt::QueuedConnection);
}

void Messenger::setHandler(const std::string& channel, EngineMessageHandler handler,
                           void* userData) {
  if (handler) {
    m_handlers[channel] = Handler{handler, userData};
  } else {
    m_handlers.erase(channel);
  }
}

void Messenger::send(const std::string& channel, std::vector<uint8_t> message,
                     EngineReplyCallback callback, void* userData) {
  if (m_closed) {
    replyNothingLater(callback, userData);
    return;
  }
  const uint64_t id = m_nextId++;
  m_queued.emplace(id, Call{channel, std::move(message), callback, userData});
  QMetaObject::invokeMethod(this, [this, id] { deliver(id); }, Qt::QueuedConnection);
}

void Messenger::replyNothingLater(EngineReplyCallback callback, void* userData) {
  // The application outlives the messenger; without it no event loop is left to deliver anything.
  QCoreApplication* app = QCoreApplication::instance();
  if (!callback || !app) {
    return;
  }
  QMetaObject::invokeMethod(app, [callback, userData] { callback(nullptr, 0, userData); }, Qt::QueuedConnection);
}

void Messenger::deliver(uint64_t id) {
  auto found = m_queued.find(id);
  if (found == m_queued.end()) {
    return;
  }
  Call call = std::move(found->second);
  m_queued.erase(found);

  auto handler = m_handlers.find(call.channel);
  if (handler == m_handlers.end()) {
    queueReply(id, Reply{call.callback, call.userData, {}});
    return;
  }
  const Handler target = handler->second;
  const std::string channel = call.channel;
  const std::vector<uint8_t> message = call.message;
  m_awaiting.emplace(id, std::move(call));
  // The handle is the call's id: a stale or repeated answer names no call and is dropped.
  target.function(ref(), channel.c_str(), message.data(), message.size(),
                  reinterpret_cast<EngineResponseHandle>(static_cast<uintptr_t>(id)),
                  target.userData);
}

void Messenger::respond(EngineResponseHandle response, std::vector<uint8_t> reply) {
  const auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(response));
  auto found = m_awaiting.find(id);
  if (found == m_awaiting.end()) {
    if (m_closed) return;  // the engine is going away; its callers are settled already
    qCWarning(lcEngine, "engine: a reply to a message that was already answered was dropped");
    return;
  }
  Reply out{found->second.callback, found->second.userData, std::move(reply)};
  m_awaiting.erase(found);
  queueReply(id, std::move(out));
}

void Messenger::queueReply(uint64_t id, Reply reply) {
  if (!reply.callback) {
    return;
  }
  m_replies.emplace(id, std::move(reply));
  if (!m_closed) {
    QMetaObject::invokeMethod(this, [this, id] { runReply(id); }, Qt::QueuedConnection);
  }
}

void Messenger::runReply(uint64_t id) {
  auto found = m_replies.find(id);
  if (found == m_replies.end()) {
    return;
  }
  Reply reply = std::move(found->second);
  m_replies.erase(found);
  reply.callback(reply.bytes.data(), reply.bytes.size(), reply.userData);
}

void Messenger::close() {
  if (m_closed) {
    return;
  }
  m_closed = true;
  m_handlers.clear();
  // Settle every call in the order it was sent. A callback may send again: that is answered
  // with nothing, later.
  std::map<uint64_t, Reply> settle = std::move(m_replies);
  m_replies.clear();
  for (auto& [id, call] : m_queued) {
    if (call.callback) settle.emplace(id, Reply{call.callback, call.userData, {}});
  }
  for (auto& [id, call] : m_awaiting) {
    if (call.callback) settle.emplace(id, Reply{call.callback, call.userData, {}});
  }
  m_queued.clear();
  m_awaiting.clear();
  for (auto& [id, reply] : settle) {
    reply.callback(reply.bytes.data(), reply.bytes.size(), reply.userData);
  }
}

}  // namespace engine
