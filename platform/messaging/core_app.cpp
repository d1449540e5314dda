/*
 * Keeps a process-wide registry of apps by name and fills it from the host over CoreAppChannel.
 * initializeApp first asks the host once for the apps it already has. It then creates the
 * requested app if it is not yet registered and returns the registered copy. app reads the
 * registry without any call. reset empties the registry and makes the next initializeApp ask the
 * host again. Options cross the channel as a list of 14 texts, in the order that toList and
 * fromList share.
 */
#include "core_app.h"

#include <nlohmann/json.hpp>

#include "channel.h"
#include "kit/failure.h"

namespace platform {

using Json = nlohmann::json;

namespace {
// Set only after the host's existing apps are read, so a failed initializeCore is retried on the
// next call.
bool g_coreInitialized = false;
QMap<QString, CoreApp>& apps() {
  static QMap<QString, CoreApp> registered;
  return registered;
}

// Anything but a string, null included, reads as an empty text.
QString text(const Json& value) { return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString(); }

CoreApp appFromRecord(const Json& record) {
  if (!record.is_object()) throw kit::TypeError(QStringLiteral("Unexpected app record from the host"));
  CoreApp app;
  app.name = text(record.value("name", Json()));
  QStringList fields;
  if (const auto options = record.find("options"); options != record.end() && options->is_array())
    for (const Json& field : *options) fields << text(field);
  // A missing or non-array "options" gives an empty list and so all-empty options; the flag below
  // is true only for a JSON true.
  app.options = CoreAppOptions::fromList(fields);
  const auto flag = record.find("isAutomaticDataCollectionEnabled");
  app.isAutomaticDataCollectionEnabled = flag != record.end() && flag->is_boolean() && flag->get<bool>();
  return app;
}

// CoreAppChannel's reading of a reply: nothing answered, an error, or no result.
QCoro::Task<Json> invokeCore(QString method, Json args) {
  const MethodReply reply = co_await call(QString::fromLatin1(CoreAppClient::kChannel), method, std::move(args));
  if (!reply.answered)
    throw kit::PlatformException(QStringLiteral("channel-error"),
                                 QStringLiteral("Unable to establish connection on channel: \"%1\".")
                                     .arg(QString::fromLatin1(CoreAppClient::kChannel)));
  if (reply.hasError) throw kit::PlatformException(reply.errorCode, reply.errorMessage, reply.errorDetails);
  // Unlike invokeMethod, a reply without a result is an error here, since each core method must
  // return a value.
  if (reply.result.is_null())
    throw kit::PlatformException(QStringLiteral("null-error"),
                                 QStringLiteral("Host platform returned null value for non-null return value."));
  co_return reply.result;
}

// Kept out of the coroutine (g++ 12 cannot put a braced JSON object's literals in its frame).
Json initializeAppArgs(const QString& name, const CoreAppOptions& options) {
  Json fields = Json::array();
  for (const QString& field : options.toList()) fields.push_back(field.toStdString());
  return Json{{"name", name.toStdString()}, {"options", fields}};
}
}  // namespace

QStringList CoreAppOptions::toList() const {
  return {apiKey, appId, messagingSenderId, projectId, authDomain, databaseUrl, storageBucket,
          measurementId, trackingId, deepLinkUrlScheme, androidClientId, iosClientId, iosBundleId, appGroupId};
}

CoreAppOptions CoreAppOptions::fromList(const QStringList& f) {
  CoreAppOptions o;
  QString* fields[] = {&o.apiKey, &o.appId, &o.messagingSenderId, &o.projectId, &o.authDomain,
                       &o.databaseUrl, &o.storageBucket, &o.measurementId, &o.trackingId,
                       &o.deepLinkUrlScheme, &o.androidClientId, &o.iosClientId, &o.iosBundleId,
                       &o.appGroupId};
  // A shorter list leaves the later fields empty, and entries past the 14th are ignored.
  for (qsizetype i = 0; i < qsizetype(std::size(fields)) && i < f.size(); ++i) *fields[i] = f[i];
  return o;
}

QCoro::Task<CoreApp> CoreAppClient::initializeApp(CoreAppOptions options, QString name) {
  if (!g_coreInitialized) {
    const Json existing = co_await invokeCore(QStringLiteral("initializeCore"), nullptr);
    if (existing.is_array())
      for (const Json& record : existing) {
        // Nulls and empty objects stand for no app, and a record whose name is empty is not
        // registered.
        if (record.is_null() || (record.is_object() && record.empty())) continue;
        CoreApp app = appFromRecord(record);
        if (!app.name.isEmpty()) apps().insert(app.name, app);
      }
    g_coreInitialized = true;
  }
  if (!apps().contains(name)) {
    const Json record = co_await invokeCore(QStringLiteral("initializeApp"), initializeAppArgs(name, options));
    CoreApp app = appFromRecord(record);
    // Registered under the name the host returned; if that differs from name, the lookup below
    // fails with "no-app".
    apps().insert(app.name, app);
  }
  const auto registered = apps().constFind(name);
  if (registered == apps().constEnd())
    throw kit::PlatformException(QStringLiteral("no-app"), QStringLiteral("No app named %1 was registered.").arg(name));
  // Only the default app is checked, and only apiKey, databaseUrl and storageBucket; a project id
  // starting "demo-" skips the check. For example, a second "[DEFAULT]" call with another apiKey
  // fails with "duplicate-app", while the same options return the registered app.
  if (name == QLatin1String(kDefaultAppName) && !options.projectId.startsWith(QLatin1String("demo-"))) {
    const CoreAppOptions& have = registered->options;
    if (have.apiKey != options.apiKey || have.databaseUrl != options.databaseUrl ||
        have.storageBucket != options.storageBucket)
      throw kit::PlatformException(QStringLiteral("duplicate-app"),
                                   QStringLiteral("A Firebase App named \"%1\" already exists").arg(name));
  }
  co_return *registered;
}

std::optional<CoreApp> CoreAppClient::app(const QString& name) {
  const auto it = apps().constFind(name);
  if (it == apps().constEnd()) return std::nullopt;
  return *it;
}

void CoreAppClient::reset() {
  g_coreInitialized = false;
  apps().clear();
}

}  // namespace platform
