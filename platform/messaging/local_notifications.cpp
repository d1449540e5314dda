/*
 * Sends notifications to the host over LocalNotificationsChannel. show builds {"id", "title",
 * "body", "details"} and awaits invokeMethod, so no answer or a host error comes back as an
 * exception, and any result is dropped. initialize makes no call.
 */
#include "local_notifications.h"

#include "channel.h"

namespace platform {

nlohmann::json AndroidNotificationDetails::toJson() const {
  return {{"channelId", channelId.toStdString()},
          {"channelName", channelName.toStdString()},
          {"importance", importance.toStdString()},
          {"priority", priority.toStdString()},
          {"styleInformation",
           {{"style", "bigPicture"}, {"bigPicture", bigPicture.toStdString()}, {"largeIcon", bigPictureLargeIcon.toStdString()}}},
          {"largeIcon", largeIcon.toStdString()},
          {"visibility", visibility.toStdString()}};
}

QCoro::Task<bool> LocalNotifications::initialize() {
  m_initialized = true;
  co_return true;
}

namespace {
// Kept out of the coroutine (g++ 12 cannot put a braced JSON object's literals in its frame).
nlohmann::json showArgs(int id, const QString& title, const QString& body, const NotificationDetails& details) {
  nlohmann::json args = {{"id", id}, {"title", title.toStdString()}, {"body", body.toStdString()}};
  // Without Android details, "details" is sent as an empty object rather than left out.
  args["details"] = details.android ? nlohmann::json{{"android", details.android->toJson()}} : nlohmann::json::object();
  return args;
}
}  // namespace

QCoro::Task<> LocalNotifications::show(int id, QString title, QString body, NotificationDetails details) {
  co_await invokeMethod(QString::fromLatin1(kChannel), QStringLiteral("show"), showArgs(id, title, body, details));
}

}  // namespace platform
