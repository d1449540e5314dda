// The local-notifications component over "LocalNotificationsChannel".
#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

namespace platform {

struct AndroidNotificationDetails {
  QString channelId, channelName;
  QString importance = QStringLiteral("max");
  QString priority = QStringLiteral("high");
  QString bigPicture;  // drawable resource of the big-picture style
  QString bigPictureLargeIcon;
  QString largeIcon;
  QString visibility = QStringLiteral("public");
  [[nodiscard]] nlohmann::json toJson() const;
};

struct NotificationDetails {
  std::optional<AndroidNotificationDetails> android;
};

class LocalNotifications {
public:
  static constexpr const char* kChannel = "LocalNotificationsChannel";
  // The desktop component takes no settings and is ready at once.
  QCoro::Task<bool> initialize();
  QCoro::Task<> show(int id, QString title, QString body, NotificationDetails details);
  [[nodiscard]] bool initialized() const { return m_initialized; }

private:
  bool m_initialized = false;
};

}  // namespace platform
