// The cloud platform's core-app client over "CoreAppChannel": core initialisation (once per
// run), creation of the named app, and the apps registered in this process.
#pragma once

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace platform {

struct CoreAppOptions {
  QString apiKey, appId, messagingSenderId, projectId, authDomain, databaseUrl, storageBucket, measurementId;
  QString trackingId, deepLinkUrlScheme, androidClientId, iosClientId, iosBundleId, appGroupId;

  // The 14 fields in the channel's order.
  [[nodiscard]] QStringList toList() const;
  static CoreAppOptions fromList(const QStringList& fields);
};

struct CoreApp {
  QString name;
  CoreAppOptions options;
  bool isAutomaticDataCollectionEnabled = false;
};

class CoreAppClient {
public:
  static constexpr const char* kChannel = "CoreAppChannel";
  static constexpr const char* kDefaultAppName = "[DEFAULT]";

  // Initialises the app `name` with options: on the first initialisation of the run the core is
  // initialised and the host's existing apps registered; the app is created unless registered;
  // a registered default app with other options fails with "duplicate-app" (unless the project
  // is a "demo-" one). Failures are kit::PlatformException ("channel-error", "null-error", the
  // host's own codes, "duplicate-app").
  static QCoro::Task<CoreApp> initializeApp(CoreAppOptions options, QString name = QString::fromLatin1(kDefaultAppName));

  // The registered app of that name.
  [[nodiscard]] static std::optional<CoreApp> app(const QString& name = QString::fromLatin1(kDefaultAppName));

  static void reset();
};

}  // namespace platform
