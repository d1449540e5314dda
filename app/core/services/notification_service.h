// `PushNotificationService`: push messages from the messaging client of the default app become
// local notifications. Static members only.
#pragma once

#include <QCoroTask>

#include "messaging/local_notifications.h"
#include "messaging/push_messaging.h"

class PushNotificationService {
public:
  PushNotificationService() = delete;

  // Started once by the entry routine without waiting; catches nothing.
  static QCoro::Task<> init();
  static platform::LocalNotifications& localNotifications();

private:
  friend class PushNotificationServiceTest;
  static QCoro::Task<> _requestNotificationPermission();
  static QCoro::Task<> _showNotification(platform::PushMessage message);
  static QCoro::Task<> _firebaseMessagingBackgroundHandler(platform::PushMessage message);
  static platform::NotificationDetails _details();
};
