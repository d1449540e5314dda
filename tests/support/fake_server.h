// A scripted HTTP(S) server on loopback for tests: each test scripts the status, headers and
// body bytes per path and reads back every request. Raw sockets, so any answer can be sent.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <utility>

namespace test_support {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

struct ScriptedAnswer {
  int status = 200;
  HeaderList headers;  // sent as given; Content-Length is added when absent
  QByteArray body;

  // A body with "Content-Type: <contentType>" (nothing when contentType is empty).
  static ScriptedAnswer with(int status, const QByteArray& contentType, QByteArray body);
  // "Content-Type: application/json".
  static ScriptedAnswer json(QByteArray body, int status = 200);
};

struct RecordedRequest {
  QByteArray method;
  QString path;   // decoded, without the query
  QString query;  // as sent, without "?"
  HeaderList headers;
  QByteArray body;
  QList<std::pair<QString, QString>> form;  // the body's form fields, decoded, in order
  int connection = 0;                       // index of the connection it came on

  // The first header of that name (without case), or an empty array.
  [[nodiscard]] QByteArray header(const QByteArray& name) const;
};

// A self-signed certificate for 127.0.0.1 and localhost, made with the openssl program.
struct TestCertificate {
  QString certFile;  // PEM
  QSslCertificate certificate;
  QSslKey key;

  // Two distinct certificates, made once per process in a temporary folder.
  static const TestCertificate& first();
  static const TestCertificate& second();
};

class FakeServer : public QTcpServer {
  Q_OBJECT
public:
  // Plain HTTP; with a certificate, HTTPS.
  FakeServer();
  explicit FakeServer(const TestCertificate& certificate);
  ~FakeServer() override;

  // Listens on a free loopback port; false when it cannot.
  bool start();
  // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
  [[nodiscard]] QString baseUrl() const;

  // Every request to path (without query) gets this answer; unscripted paths get 404.
  void script(const QString& path, ScriptedAnswer answer);

  [[nodiscard]] const QList<RecordedRequest>& requests() const { return m_requests; }
  [[nodiscard]] int connectionsOpened() const { return m_opened; }
  [[nodiscard]] int connectionsClosed() const { return m_closed; }
  void clear();

Q_SIGNALS:
  void requestReceived();

protected:
  void incomingConnection(qintptr descriptor) override;

private:
  void serve(QTcpSocket* socket, int connection);

  bool m_tls = false;
  QSslCertificate m_certificate;
  QSslKey m_key;
  QHash<QString, ScriptedAnswer> m_answers;
  QList<RecordedRequest> m_requests;
  int m_opened = 0;
  int m_closed = 0;
};

}  // namespace test_support
