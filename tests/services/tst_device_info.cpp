// The device id on Linux: the installation's machine id.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/services/device_info.h"
#include "kit/failure.h"
#include "test_util.h"

class DeviceInfoTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void machineIdFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("id");
    QTest::newRow("with newline") << QByteArray("0123456789abcdef0123456789abcdef\n")
                                  << "0123456789abcdef0123456789abcdef";
    QTest::newRow("empty") << QByteArray() << "";
  }
  void machineIdFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, id);
    QTemporaryDir dir;
    QFile file(dir.filePath("machine-id"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // machineIdFrom reads whatever path it is given, so the test points it at a file in a
    // temporary folder. A trailing newline is trimmed, and an empty file gives an empty id.
    QCOMPARE(DeviceInfoService::machineIdFrom(file.fileName()), id);
  }

  // A missing file is not a failure: it gives an empty id.
  void missingFileGivesEmpty() {
    QTemporaryDir dir;
    QCOMPARE(DeviceInfoService::machineIdFrom(dir.filePath("machine-id")), QString());
  }

  void unreadableFails() {
    QTemporaryDir dir;  // a folder exists but cannot be read as a file
    try {
      (void)DeviceInfoService::machineIdFrom(dir.path());
      QFAIL("expected a failure");
    } catch (const kit::PlatformException& e) {
      // The failure carries the code "device-info", the same code the login tests use for a device
      // id that cannot be read.
      QCOMPARE(e.code(), "device-info");
    }
  }

  void thisMachine() {
    QFile file("/etc/machine-id");
    // The expected value is built the same way, trimmed text or empty when the file cannot be
    // opened, so the test holds on machines without that file.
    const QString expected = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    QCOMPARE(test_support::runTask(DeviceInfoService().getDeviceId()), expected);
  }
};

QTEST_GUILESS_MAIN(DeviceInfoTest)
#include "tst_device_info.moc"
