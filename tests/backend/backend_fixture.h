// Runs the real school-backend binary on a free loopback port with a data folder of its own,
// and talks to it over HTTPS trusting only the certificate it made.
#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace backend_test {

struct Answer {
  int status = 0;  // 0: no HTTP answer (transport or TLS failure)
  QByteArray contentType;
  QByteArray body;
  QString transportError;
};

using Fields = QList<std::pair<QString, QString>>;

class BackendServer {
public:
  BackendServer();
  ~BackendServer();

  // Starts the server on the fixture's data folder and waits for its two lines.
  bool start(QString* error);
  // SIGTERM; the exit code, or -1 when it did not end normally.
  int stop();
  [[nodiscard]] bool running() const;

  [[nodiscard]] QString baseUrl() const { return m_baseUrl; }
  [[nodiscard]] QString caFile() const { return m_caFile; }
  [[nodiscard]] quint16 port() const { return m_port; }
  [[nodiscard]] QString dataDir() const { return m_dataDir.path(); }
  [[nodiscard]] QString mediaBase() const { return m_baseUrl + QStringLiteral("/media/"); }
  [[nodiscard]] QProcess& process() { return *m_process; }

  // Requests; every answer body is kept for the secret-leak check.
  Answer post(const QString& path, const Fields& fields);
  Answer postRaw(const QString& path, const QByteArray& body, const QByteArray& contentType);
  Answer get(const QString& pathAndQuery);
  Answer request(const QByteArray& verb, const QUrl& url, const QByteArray& body, const QByteArray& contentType,
                 const QSslConfiguration& ssl);
  // Sends the request line exactly as given (no URL normalisation) and returns status and body.
  Answer rawGet(const QByteArray& target);

  [[nodiscard]] QSslConfiguration trustingConfiguration() const;
  [[nodiscard]] const QList<QByteArray>& answeredBodies() const { return m_bodies; }

private:
  QTemporaryDir m_dataDir;
  std::unique_ptr<QProcess> m_process;
  QString m_baseUrl;
  QString m_caFile;
  quint16 m_port = 0;
  QList<QByteArray> m_bodies;
};

}  // namespace backend_test
