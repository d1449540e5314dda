/*
 * Serves the push-messaging client through one long-lived instance. Requests that need the default
 * app check the core-app registry first. They then go to PushMessagingChannel through
 * invokeMethod, except requestPermission, which is answered locally. Foreground messages come the
 * other way: listenForeground registers onEvent on "PushMessagingEvents", and onEvent emits
 * message for each "Messaging#onMessage" while the instance is subscribed.
 */
#include "push_messaging.h"

#include "channel.h"
#include "engine_api.h"
#include "core_app.h"
#include "kit/failure.h"
#include "kit/json_reader.h"

namespace platform {

namespace {
std::optional<QString> optionalText(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  // A missing key or a value that is not a string gives nullopt.
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

void onEvent(EngineMessengerRef messenger, const char*, const uint8_t* message, size_t size,
             EngineResponseHandle response, void*) {
  // {"method": "Messaging#onMessage", "args": <message>}
  try {
    const auto json = kit::readJson(std::string_view(reinterpret_cast<const char*>(message), size));
    if (json.value("method", std::string()) == "Messaging#onMessage" && PushMessaging::instance().foregroundSubscribed())
      Q_EMIT PushMessaging::instance().message(PushMessage::fromJson(json.value("args", nlohmann::json())));
  } catch (const kit::FormatError&) {
    // Not JSON: nothing to deliver.
  } catch (const nlohmann::json::exception&) {
    // JSON of another shape ("method" not a text, for instance): nothing to deliver.
  }
  // Every event is answered with an empty response, whether or not it was delivered.
  engineApi().sendResponse(messenger, response, nullptr, 0);
}
// Kept out of the coroutine (g++ 12 cannot put a braced JSON object's literals in its frame).
nlohmann::json presentationArgs(bool alert, bool badge, bool sound) {
  return {{"alert", alert}, {"badge", badge}, {"sound", sound}};
}
}  // namespace

PushMessage PushMessage::fromJson(const nlohmann::json& json) {
  PushMessage msg;
  // A non-object gives a message with no notification; so does one whose "notification" is absent
  // or not an object.
  if (!json.is_object()) return msg;
  const auto n = json.find("notification");
  if (n != json.end() && n->is_object()) msg.notification = Notification{optionalText(*n, "title"), optionalText(*n, "body")};
  return msg;
}

PushMessaging& PushMessaging::instance() {
  // Allocated once and never deleted, so the reference stays valid until the process ends.
  static PushMessaging* client = new PushMessaging;
  return *client;
}

void PushMessaging::requireDefaultApp() const {
  if (!CoreAppClient::app())
    throw kit::PlatformException(QStringLiteral("no-app"),
                                 QStringLiteral("No Firebase App '[DEFAULT]' has been created"));
}

QCoro::Task<QString> PushMessaging::requestPermission() {
  // Checked before anything else; "authorized" is given without asking the host.
  requireDefaultApp();
  co_return QStringLiteral("authorized");
}

void PushMessaging::onBackgroundMessage(Handler handler) { m_background = std::move(handler); }

QCoro::Task<std::optional<PushMessage>> PushMessaging::getInitialMessage() {
  requireDefaultApp();
  const nlohmann::json result =
      co_await invokeMethod(QString::fromLatin1(kChannel), QStringLiteral("Messaging#getInitialMessage"), nullptr);
  // A null result means there was no initial message.
  if (result.is_null()) co_return std::nullopt;
  co_return PushMessage::fromJson(result);
}

QCoro::Task<QString> PushMessaging::getToken() {
  requireDefaultApp();
  const nlohmann::json result =
      co_await invokeMethod(QString::fromLatin1(kChannel), QStringLiteral("Messaging#getToken"), nullptr);
  // Anything but an object, or an object without "token", gives an empty token.
  co_return result.is_object() ? QString::fromStdString(result.value("token", std::string())) : QString();
}

void PushMessaging::listenForeground() {
  // The flag is set even without an engine, but then no handler is registered and no event
  // arrives.
  m_listening = true;
  if (messenger() && engineApi().setHandler)
    engineApi().setHandler(messenger(), "PushMessagingEvents", &onEvent, nullptr);
}

QCoro::Task<> PushMessaging::setForegroundNotificationPresentationOptions(bool alert, bool badge, bool sound) {
  co_await invokeMethod(QString::fromLatin1(kChannel),
                        QStringLiteral("Messaging#setForegroundNotificationPresentationOptions"),
                        presentationArgs(alert, badge, sound));
}

void PushMessaging::reset() {
  // Only local state is cleared; a handler already registered with the engine stays, and its
  // events are answered but not delivered while the flag is false.
  m_background = {};
  m_listening = false;
}

}  // namespace platform
