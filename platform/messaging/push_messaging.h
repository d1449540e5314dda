// The push-messaging client of the default app over "PushMessagingChannel". On the desktop the
// permission request is answered locally (authorised); the other requests go to the channel.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

namespace platform {

struct PushMessage {
  struct Notification {
    std::optional<QString> title;
    std::optional<QString> body;
  };
  std::optional<Notification> notification;

  static PushMessage fromJson(const nlohmann::json& json);
};

class PushMessaging : public QObject {
  Q_OBJECT
public:
  static constexpr const char* kChannel = "PushMessagingChannel";
  using Handler = std::function<QCoro::Task<>(PushMessage)>;

  // The client of the registered default app; fails when no default app is registered.
  static PushMessaging& instance();

  // Alerts, badges and sounds. Gives the authorisation status.
  QCoro::Task<QString> requestPermission();
  void onBackgroundMessage(Handler handler);
  QCoro::Task<std::optional<PushMessage>> getInitialMessage();
  QCoro::Task<QString> getToken();
  // Subscribes to messages that arrive while the application is in the foreground.
  void listenForeground();
  QCoro::Task<> setForegroundNotificationPresentationOptions(bool alert, bool badge, bool sound);

  [[nodiscard]] bool hasBackgroundHandler() const { return bool(m_background); }
  [[nodiscard]] bool foregroundSubscribed() const { return m_listening; }
  void reset();

Q_SIGNALS:
  void message(const platform::PushMessage& message);

private:
  void requireDefaultApp() const;
  Handler m_background;
  bool m_listening = false;
};

}  // namespace platform
