// Operating-system permissions over "PermissionsChannel".
#pragma once

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>

namespace platform {

class PermissionsClient {
public:
  static constexpr const char* kChannel = "PermissionsChannel";
  // Asks for the permissions; the answer maps each permission to its status ("granted",
  // "denied", ...). A permission without an entry counts as denied.
  static QCoro::Task<QMap<QString, QString>> request(QStringList permissions);
};

}  // namespace platform
