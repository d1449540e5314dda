#include "tls.h"

#include <QMutex>
#include <QMutexLocker>

namespace kit {

// Builds the TLS configuration once for each CA file name and returns copies; a change of the
// variable rebuilds it on the next call.
QSslConfiguration trustedSslConfiguration() {
  static QMutex mutex;
  static bool built = false;
  static QString builtFor;
  static QSslConfiguration config;

  const QString caFile = qEnvironmentVariable("BRENVALE_CA_FILE");
  // The lock guards the cached statics across threads.
  const QMutexLocker lock(&mutex);
  if (!built || caFile != builtFor) {
    config = QSslConfiguration::defaultConfiguration();
    if (!caFile.isEmpty()) config.addCaCertificates(caFile, QSsl::Pem);
    builtFor = caFile;
    built = true;
  }
  return config;
}

}  // namespace kit
