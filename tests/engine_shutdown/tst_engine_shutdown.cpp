// A channel call made after its engine has shut down is answered with nothing, from the event
// loop, like a call that nobody handles; before, it never finished and its caller waited forever.
#include <QGuiApplication>
#include <QtTest>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {
struct Replies {
  std::vector<std::string> got;
  EngineMessengerRef sendAgainOn = nullptr;  // a reply that arrives sends once more on this
  static void reply(const uint8_t* bytes, size_t size, void* user) {
    auto* self = static_cast<Replies*>(user);
    self->got.emplace_back(reinterpret_cast<const char*>(bytes), size);
    if (EngineMessengerRef messenger = std::exchange(self->sendAgainOn, nullptr))
      EngineMessengerSend(messenger, "ch", reinterpret_cast<const uint8_t*>("2"), 1, &Replies::reply, self);
  }
};
// Takes every message and never answers it.
int g_held = 0;
void holdEverything(EngineMessengerRef, const char*, const uint8_t*, size_t, EngineResponseHandle, void*) { ++g_held; }

EngineViewControllerRef makeController() {
  const std::string module = TEST_MODULE_PATH;
  EngineProjectDesc desc{"data/" ENGINE_ASSET_FOLDER_NAME, "data/icudtl.dat", module.c_str(), "main", nullptr, 0};
  return EngineViewControllerCreate(200, 100, &desc);
}
EngineMessengerRef messengerOf(EngineViewControllerRef controller) {
  return EnginePluginRegistrarGetMessenger(
      EngineGetPluginRegistrar(EngineViewControllerGetEngine(controller), "TestPlugin"));
}
}  // namespace

class EngineShutdownTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void callAfterTheEngineIsGoneGetsNothing() {
    EngineViewControllerRef controller = makeController();
    QVERIFY(controller);
    EngineMessengerRef messenger = messengerOf(controller);
    EngineViewControllerDestroy(controller);
    Replies replies;
    EngineMessengerSend(messenger, "ch", reinterpret_cast<const uint8_t*>("1"), 1, &Replies::reply, &replies);
    QVERIFY(replies.got.empty());  // never inside the call
    QTRY_COMPARE(replies.got, std::vector<std::string>{""});
  }

  void callMadeWhileTheEngineShutsDownGetsNothing() {
    EngineViewControllerRef controller = makeController();
    QVERIFY(controller);
    EngineMessengerRef messenger = messengerOf(controller);
    EngineMessengerSetHandler(messenger, "ch", &holdEverything, nullptr);
    Replies replies;
    replies.sendAgainOn = messenger;
    EngineMessengerSend(messenger, "ch", reinterpret_cast<const uint8_t*>("1"), 1, &Replies::reply, &replies);
    QTRY_COMPARE(g_held, 1);
    // Shutting down settles the held call; its reply callback sends again on the closing engine.
    EngineViewControllerDestroy(controller);
    QCOMPARE(replies.got, std::vector<std::string>{""});
    QTRY_COMPARE(replies.got, (std::vector<std::string>{"", ""}));
  }
};

QTEST_MAIN(EngineShutdownTest)
#include "tst_engine_shutdown.moc"
