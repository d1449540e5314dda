/*
 * Sets up push messages and turns them into local notifications. init() runs the permission
 * requests, registers the background handler, handles the launch message and listens for
 * foreground messages, then initialises the local component. Foreground, background and launch
 * messages all go through _showNotification, which shows each one under a random id.
 */
#include "notification_service.h"

#include <QObject>
#include <QRandomGenerator>

#include "kit/async.h"
#include "messaging/permissions.h"

platform::LocalNotifications& PushNotificationService::localNotifications() {
  // Allocated once and never deleted, so the component outlives the destruction of statics.
  static platform::LocalNotifications* component = new platform::LocalNotifications;
  return *component;
}

QCoro::Task<> PushNotificationService::init() {
  // Both permission requests finish before any handler is registered, whatever they answer.
  co_await _requestNotificationPermission();
  auto& messaging = platform::PushMessaging::instance();
  co_await messaging.requestPermission();  // the answer does not matter
  messaging.onBackgroundMessage(&PushNotificationService::_firebaseMessagingBackgroundHandler);
  // Fetched in a detached task so that init goes on without waiting for the launch message.
  kit::startDetached([]() -> QCoro::Task<> {
    const auto initial = co_await platform::PushMessaging::instance().getInitialMessage();
    if (initial) kit::startDetached(_showNotification(*initial));
  }());
  // The token is neither kept, printed nor sent anywhere.
  co_await messaging.getToken();
  messaging.listenForeground();
  // The connection uses &messaging as its context, so it ends when the messaging instance is
  // destroyed.
  QObject::connect(&messaging, &platform::PushMessaging::message, &messaging,
                   [](const platform::PushMessage& m) { kit::startDetached(_showNotification(m)); });
  co_await localNotifications().initialize();
}

namespace {
QStringList notificationPermission() { return {QStringLiteral("notification")}; }
}  // namespace

QCoro::Task<> PushNotificationService::_requestNotificationPermission() {
  // The answer is ignored: a denied permission lets the initialisation go on.
  co_await platform::PermissionsClient::request(notificationPermission());
}

platform::NotificationDetails PushNotificationService::_details() {
  platform::NotificationDetails details;
#if defined(Q_OS_ANDROID)
  platform::AndroidNotificationDetails android;
  android.channelId = QStringLiteral("your_channel_id");
  android.channelName = QStringLiteral("your_channel_name");
  android.bigPicture = QStringLiteral("@mipmap/ic_launcher");
  android.bigPictureLargeIcon = QStringLiteral("@mipmap/ic_launcher");
  android.largeIcon = QStringLiteral("@mipmap/ic_launcher");
  details.android = android;
#endif
  return details;
}

QCoro::Task<> PushNotificationService::_showNotification(platform::PushMessage message) {
  // A message without a notification, a title or a body shows nothing.
  if (!message.notification || !message.notification->title || !message.notification->body) co_return;
  // A fresh, platform-seeded generator per notification; ids may repeat.
  QRandomGenerator generator = QRandomGenerator::securelySeeded();
  // bounded(1000) gives an id from 0 to 999, so two notifications can take the same id.
  const int id = int(generator.bounded(1000));
  co_await localNotifications().show(id, *message.notification->title, *message.notification->body, _details());
  // The presentation options are set again after each notification is shown, not once during
  // start-up.
  co_await platform::PushMessaging::instance().setForegroundNotificationPresentationOptions(true, true, true);
}

QCoro::Task<> PushNotificationService::_firebaseMessagingBackgroundHandler(platform::PushMessage message) {
  // Starts the display without waiting for it and returns at once.
  kit::startDetached(_showNotification(std::move(message)));
  co_return;
}
