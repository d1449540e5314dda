/*
 * Reads the machine's id: from the registry on Windows, otherwise from a file. A missing value or
 * file gives an empty id, while any other read failure throws kit::PlatformException with the code
 * "device-info".
 */
#include "device_info.h"

#include <QFile>

#include "kit/failure.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
const QString kFailureCode = QStringLiteral("device-info");

#ifdef Q_OS_WIN
QString readMachineId() {
  HKEY key = nullptr;
  LSTATUS rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\SQMClient", 0, KEY_QUERY_VALUE, &key);
  if (rc != ERROR_SUCCESS)
    throw kit::PlatformException(kFailureCode, QStringLiteral("Cannot open the SQMClient key (error %1)").arg(rc));
  DWORD size = 0;
  // The first call passes no buffer, only asking for the value's size in bytes, which includes the
  // terminator.
  rc = RegGetValueW(key, nullptr, L"MachineId", RRF_RT_REG_SZ, nullptr, nullptr, &size);
  QString id;
  if (rc == ERROR_SUCCESS && size > 0) {
    // size is in bytes, so dividing by sizeof(wchar_t) gives characters. One extra character is
    // added so the text is null-terminated even if the stored value is not.
    std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
    rc = RegGetValueW(key, nullptr, L"MachineId", RRF_RT_REG_SZ, nullptr, buffer.data(), &size);
    if (rc == ERROR_SUCCESS) id = QString::fromWCharArray(buffer.c_str());
  }
  RegCloseKey(key);
  // A missing MachineId value gives an empty id instead of an error. A value that exists but is
  // empty also ends here with success and an empty id.
  if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
    throw kit::PlatformException(kFailureCode, QStringLiteral("Cannot read MachineId (error %1)").arg(rc));
  return id;
}
#endif
}  // namespace

#ifndef Q_OS_WIN
QString DeviceInfoService::machineIdFrom(const QString& path) {
  QFile file(path);
  if (!file.exists()) return QString();
  if (!file.open(QIODevice::ReadOnly))
    throw kit::PlatformException(kFailureCode, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
  // trimmed() drops the trailing newline that such files usually end with.
  return QString::fromUtf8(file.readAll()).trimmed();
}
#endif

QCoro::Task<QString> DeviceInfoService::getDeviceId() {
#ifdef Q_OS_WIN
  co_return readMachineId();
#else
  co_return machineIdFrom(QStringLiteral("/etc/machine-id"));
#endif
}
