// Named channels of one engine. Everything runs on the UI thread, but for postResponse; every
// delivery (a message to its handler, a reply to its callback) goes through the event loop,
// never inside the call that caused it.
#pragma once

#include <QObject>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {

class Messenger : public QObject {
public:
  Messenger();
  ~Messenger() override;

  EngineMessengerRef ref() { return reinterpret_cast<EngineMessengerRef>(this); }
  // Null when ref names no live messenger (a plugin may answer after its engine is gone).
  static Messenger* fromRef(EngineMessengerRef ref);

  void setHandler(const std::string& channel, EngineMessageHandler handler, void* userData);
  void send(const std::string& channel, std::vector<uint8_t> message, EngineReplyCallback callback,
            void* userData);
  void respond(EngineResponseHandle response, std::vector<uint8_t> reply);
  // respond() from any thread: posted to the messenger's thread; dropped when ref names no live
  // messenger by then.
  static void postResponse(EngineMessengerRef ref, EngineResponseHandle response,
                           std::vector<uint8_t> reply);

  // The engine is shutting down: every outstanding call gets its reply now (the answer already
  // given, or nothing), while the application still exists; a later send is answered with
  // nothing through the event loop (replyNothingLater).
  void close();

  // Answers a call that no live messenger can take (closed, or its engine gone) with nothing,
  // from the event loop as every reply, so that its caller never waits forever.
  static void replyNothingLater(EngineReplyCallback callback, void* userData);

private:
  struct Handler {
    EngineMessageHandler function = nullptr;
    void* userData = nullptr;
  };
  struct Call {
    std::string channel;
    std::vector<uint8_t> message;
    EngineReplyCallback callback = nullptr;
    void* userData = nullptr;
  };
  struct Reply {
    EngineReplyCallback callback = nullptr;
    void* userData = nullptr;
    std::vector<uint8_t> bytes;
  };

  void deliver(uint64_t id);
  void queueReply(uint64_t id, Reply reply);
  void runReply(uint64_t id);

  std::map<std::string, Handler> m_handlers;
  std::map<uint64_t, Call> m_queued;    // sent, not yet handed to a handler
  std::map<uint64_t, Call> m_awaiting;  // handed to a handler, not yet answered
  std::map<uint64_t, Reply> m_replies;  // answered, reply not yet delivered
  uint64_t m_nextId;  // ids never repeat across messengers (see the constructor)
  bool m_closed = false;
};

}  // namespace engine
