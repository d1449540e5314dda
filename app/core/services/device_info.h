// The machine's device id: on Windows the installation's machine id from the registry, on Linux
// the installation's machine id file. Empty when the machine has none.
#pragma once

#include <QCoroTask>
#include <QString>

class DeviceInfoService {
public:
  // Fails (kit::PlatformException) when the device information cannot be read at all.
  QCoro::Task<QString> getDeviceId();

#ifndef Q_OS_WIN
  // The id held in a machine id file: its text without surrounding white space; empty when the
  // file does not exist. Throws kit::PlatformException when it exists but cannot be read.
  [[nodiscard]] static QString machineIdFrom(const QString& path);
#endif
};
