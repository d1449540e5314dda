/*
 * Returns the path of a temporary PEM file that joins the system's CA certificates with the
 * client's configured ones, without duplicates. The file is built once per value of the
 * environment variable and empty when the variable is unset or the file cannot be written. Static
 * state under a mutex keeps the file open for its path to stay valid.
 */
#include "tls_bundle.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryFile>

#include <memory>

#include "kit/tls.h"

namespace platform::video {

QString tlsCaBundle() {
  static QMutex mutex;
  static QString builtFor;
  static std::unique_ptr<QTemporaryFile> file;

  const QString caFile = qEnvironmentVariable("BRENVALE_CA_FILE");
  const QMutexLocker lock(&mutex);
  if (caFile.isEmpty()) return {};
  // A changed variable rebuilds the bundle. Replacing the QTemporaryFile removes the earlier file.
  if (file && builtFor == caFile) return file->fileName();

  // The system's store and the client's own configuration (which holds the extra file's).
  QList<QSslCertificate> certificates = QSslConfiguration::systemCaCertificates();
  certificates += kit::trustedSslConfiguration().caCertificates();
  QSet<QByteArray> seen;
  QByteArray pem;
  for (const QSslCertificate& certificate : certificates) {
    const QByteArray one = certificate.toPem();
    // Duplicates are recognised by their exact PEM bytes.
    if (seen.contains(one)) continue;
    seen.insert(one);
    pem += one;
  }
  auto bundle = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("brenvale-ca-XXXXXX.pem")));
  // On failure the cached file stays as it was.
  if (!bundle->open() || bundle->write(pem) != pem.size() || !bundle->flush()) return {};
  bundle->close();
  file = std::move(bundle);
  builtFor = caFile;
  return file->fileName();
}

}  // namespace platform::video
