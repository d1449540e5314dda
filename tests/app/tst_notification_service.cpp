// The push notification service against a scripted host: what it asks in which order, where
// it stops on the desktop, which push messages become local notifications, and that the token
// never reaches the console.
#include <QtTest>

#include "core/services/notification_service.h"
#include "fake_host.h"
#include "kit/async.h"
#include "kit/log.h"
#include "messaging/channel.h"
#include "messaging/core_app.h"

using Json = nlohmann::json;

class PushNotificationServiceTest : public QObject {
  Q_OBJECT
  fake::Host* m_host = nullptr;
  QStringList m_lines;

  bool waitQuiet() {
    return QTest::qWaitFor([this] { return m_host->pending() == 0; }, 3000);
  }
  // A registered default app, as start-up leaves it.
  void registerDefaultApp() {
    m_host->handle("CoreAppChannel", [](const QString& method, const Json& args) -> std::optional<Json> {
      if (method == "initializeCore") return fake::Host::result(Json::array());
      return fake::Host::result({{"name", "[DEFAULT]"}, {"options", args.value("options", Json::array())}});
    });
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
      co_await platform::CoreAppClient::initializeApp(platform::CoreAppOptions{});
      done = true;
    };
    auto t = run();
    QTRY_VERIFY(done);
  }
  QStringList methodsOn(const QString& channel) {
    QStringList out;
    for (const auto& c : m_host->callsOn(channel)) out << c.method;
    return out;
  }

private Q_SLOTS:
  void init() {
    m_lines.clear();
    kit::setConsoleSink([this](const QString& l) { m_lines << l; });
    m_host = new fake::Host;
    platform::setMessenger(m_host->messenger());
    platform::CoreAppClient::reset();
    platform::PushMessaging::instance().reset();
    registerDefaultApp();
  }
  void cleanup() {
    waitQuiet();
    platform::setMessenger(nullptr);
    delete m_host;
    kit::setConsoleSink(nullptr);
  }

  void onTheDesktopItStopsAtTheTokenRequest_data() {
    QTest::addColumn<QString>("permission");
    QTest::newRow("granted") << "granted";
    QTest::newRow("denied") << "denied";
  }
  void onTheDesktopItStopsAtTheTokenRequest() {
    QFETCH(QString, permission);
    m_host->handle("PermissionsChannel", [permission](const QString&, const Json&) -> std::optional<Json> {
      return fake::Host::result({{"notification", permission.toStdString()}});
    });
    kit::startDetached(PushNotificationService::init());
    QTRY_COMPARE(m_lines.size(), 2);
    QVERIFY(waitQuiet());
    QCOMPARE(methodsOn("PermissionsChannel"), QStringList{"requestPermissions"});
    QCOMPARE(methodsOn("PushMessagingChannel"), (QStringList{"Messaging#getInitialMessage", "Messaging#getToken"}));
    QVERIFY(m_lines.contains("Unhandled Exception: MissingPluginException(No implementation found for method "
                             "Messaging#getInitialMessage on channel PushMessagingChannel)"));
    QVERIFY(m_lines.contains("Unhandled Exception: MissingPluginException(No implementation found for method "
                             "Messaging#getToken on channel PushMessagingChannel)"));
    QVERIFY(platform::PushMessaging::instance().hasBackgroundHandler());
    QVERIFY(!platform::PushMessaging::instance().foregroundSubscribed());
    QVERIFY(!PushNotificationService::localNotifications().initialized());
    QVERIFY(methodsOn("LocalNotificationsChannel").isEmpty());
  }

  void whereMessagingAnswersItListensAndTheTokenStaysSilent() {
    m_host->handle("PermissionsChannel", [](const QString&, const Json&) -> std::optional<Json> {
      return fake::Host::result({{"notification", "granted"}});
    });
    m_host->handle("PushMessagingChannel", [](const QString& method, const Json&) -> std::optional<Json> {
      if (method == "Messaging#getToken") return fake::Host::result({{"token", "fcm-token-7f3a9c"}});
      return fake::Host::result(nullptr);  // no initial message; presentation options accepted
    });
    kit::startDetached(PushNotificationService::init());
    QTRY_VERIFY(platform::PushMessaging::instance().foregroundSubscribed());
    QTRY_VERIFY(PushNotificationService::localNotifications().initialized());
    // A foreground message with title and body becomes a local notification; nothing answers
    // the local-notifications channel on the desktop, so the show fails as unhandled.
    m_host->sendToApp("PushMessagingEvents",
                      {{"method", "Messaging#onMessage"}, {"args", {{"notification", {{"title", "Exam"}, {"body", "Room 4"}}}}}});
    QTRY_COMPARE(methodsOn("LocalNotificationsChannel"), QStringList{"show"});
    const Json show = m_host->callsOn("LocalNotificationsChannel").first().args;
    QCOMPARE(QString::fromStdString(show.value("title", "")), QStringLiteral("Exam"));
    QCOMPARE(QString::fromStdString(show.value("body", "")), QStringLiteral("Room 4"));
    const int id = show.value("id", -1);
    QVERIFY(id >= 0 && id <= 999);
    QVERIFY(show.value("details", Json()).empty());  // Android details only on Android
    QTRY_VERIFY(!m_lines.filter("MissingPluginException(No implementation found for method show on channel LocalNotificationsChannel)").isEmpty());
    QVERIFY(!methodsOn("PushMessagingChannel").contains("Messaging#setForegroundNotificationPresentationOptions"));
    QVERIFY(!m_lines.join('\n').contains("fcm-token-7f3a9c"));
  }

  void incompleteMessagesShowNothing_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no notification part") << QByteArray("{\"data\": {\"a\": 1}}");
    QTest::newRow("title only") << QByteArray("{\"notification\": {\"title\": \"T\"}}");
    QTest::newRow("body only") << QByteArray("{\"notification\": {\"body\": \"B\"}}");
  }
  void incompleteMessagesShowNothing() {
    QFETCH(QByteArray, message);
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
      co_await PushNotificationService::_showNotification(platform::PushMessage::fromJson(Json::parse(message.toStdString())));
      done = true;
    };
    auto t = run();
    QTRY_VERIFY(done);
    QVERIFY(waitQuiet());
    QVERIFY(m_host->callsOn("LocalNotificationsChannel").isEmpty());
  }

  void shownNotificationSetsThePresentationOptions() {
    m_host->handle("LocalNotificationsChannel", [](const QString&, const Json&) -> std::optional<Json> { return fake::Host::result(nullptr); });
    m_host->handle("PushMessagingChannel", [](const QString&, const Json&) -> std::optional<Json> { return fake::Host::result(nullptr); });
    bool done = false;
    const auto message = platform::PushMessage::fromJson({{"notification", {{"title", "T"}, {"body", "B"}}}});
    auto run = [&]() -> QCoro::Task<> {
      co_await PushNotificationService::_showNotification(message);
      done = true;
    };
    auto t = run();
    QTRY_VERIFY(done);
    const auto calls = m_host->callsOn("PushMessagingChannel");
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().method, QStringLiteral("Messaging#setForegroundNotificationPresentationOptions"));
    QVERIFY(calls.first().args == (Json{{"alert", true}, {"badge", true}, {"sound", true}}));
  }
};

QTEST_GUILESS_MAIN(PushNotificationServiceTest)
#include "tst_notification_service.moc"
