#include "permissions.h"

#include "channel.h"

namespace platform {

namespace {
// Kept out of the coroutine: g++ 12 cannot copy the literals of a braced JSON object into a
// coroutine frame.
nlohmann::json requestArgs(const QStringList& permissions) {
  nlohmann::json names = nlohmann::json::array();
  for (const QString& p : permissions) names.push_back(p.toStdString());
  return nlohmann::json{{"permissions", names}};
}
}  // namespace

QCoro::Task<QMap<QString, QString>> PermissionsClient::request(QStringList permissions) {
  const nlohmann::json result = co_await invokeMethod(QString::fromLatin1(kChannel), QStringLiteral("requestPermissions"),
                                                      requestArgs(permissions));
  QMap<QString, QString> statuses;
  for (const QString& p : permissions) statuses.insert(p, QStringLiteral("denied"));
  if (result.is_object())
    for (auto it = result.begin(); it != result.end(); ++it)
      if (it.value().is_string())
        statuses.insert(QString::fromStdString(it.key()), QString::fromStdString(it.value().get<std::string>()));
  co_return statuses;
}

}  // namespace platform
