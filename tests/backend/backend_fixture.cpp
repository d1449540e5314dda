/*
 * Runs the school-backend process for the back-end tests. start() launches it with port 0 and a
 * temporary data folder, then reads its standard output until it has announced its base URL and CA
 * file; every later request trusts only that CA. post, postRaw and get build on request(), which
 * runs a fresh QNetworkAccessManager inside a local event loop. rawGet instead writes the HTTP
 * request by hand over a QSslSocket, so the target reaches the server byte for byte. Both paths
 * record each answer body in m_bodies, and stop() terminates the process and reports its exit
 * code.
 */
#include "backend_fixture.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkReply>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <csignal>

#include "kit/form_codec.h"

namespace backend_test {

namespace {
// Limits in milliseconds: start() waits up to two minutes for the announcement lines, and each
// request waits up to thirty seconds.
constexpr int kStartTimeoutMs = 120000;
constexpr int kRequestTimeoutMs = 30000;
}  // namespace

BackendServer::BackendServer() = default;

// Stops a server that is still running, so the child process does not outlive the fixture.
BackendServer::~BackendServer() {
  if (running()) stop();
}

// False before start() and after the process has ended.
bool BackendServer::running() const { return m_process && m_process->state() == QProcess::Running; }

bool BackendServer::start(QString* error) {
  m_process = std::make_unique<QProcess>();
  m_process->setProgram(QStringLiteral(SCHOOL_BACKEND_BIN));
  // Port 0 leaves the choice of port to the server side, which is why the real port is read back
  // from the announced base URL.
  m_process->setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"),
                           m_dataDir.path(), QStringLiteral("--seed"), QStringLiteral(SCHOOL_BACKEND_SEED)});
  // Standard error goes to server.log in the data folder, keeping it out of the standard output
  // parsed below.
  m_process->setStandardErrorFile(m_dataDir.filePath(QStringLiteral("server.log")), QIODevice::Append);
  m_process->start();
  if (!m_process->waitForStarted()) {
    *error = m_process->errorString();
    return false;
  }
  QByteArray out;
  const QDeadlineTimer deadline(kStartTimeoutMs);
  // Keeps reading until a "ca-file " line has appeared after a newline and the buffer ends on a
  // line end, so that last line is complete. Polling every 100 ms lets a dead process or an
  // expired deadline end the wait.
  while (!out.contains("\nca-file ") || !out.endsWith('\n')) {
    if (m_process->state() != QProcess::Running || deadline.hasExpired()) {
      *error = QStringLiteral("the server did not start; its output: %1").arg(QString::fromUtf8(out));
      return false;
    }
    m_process->waitForReadyRead(100);
    out += m_process->readAllStandardOutput();
  }
  for (const QByteArray& line : out.split('\n')) {
    // 9 and 8 are the lengths of the prefixes "base-url " and "ca-file "; a later line with the
    // same prefix overwrites an earlier one.
    if (line.startsWith("base-url ")) m_baseUrl = QString::fromUtf8(line.mid(9));
    if (line.startsWith("ca-file ")) m_caFile = QString::fromUtf8(line.mid(8));
  }
  m_port = quint16(QUrl(m_baseUrl).port());
  // The output must begin with a loopback HTTPS base URL, and both a port and a CA file must have
  // been found.
  if (!out.startsWith("base-url https://127.0.0.1:") || m_port == 0 || m_caFile.isEmpty()) {
    *error = QStringLiteral("unexpected first lines: %1").arg(QString::fromUtf8(out));
    return false;
  }
  return true;
}

// Returns -1 when the server was never started. terminate() is tried first; if the process has not
// exited after 20 s it is killed and -1 is returned. A crash also gives -1, so only a normal exit
// reports its own code.
int BackendServer::stop() {
  if (!m_process) return -1;
  m_process->terminate();
  if (!m_process->waitForFinished(20000)) {
    m_process->kill();
    m_process->waitForFinished();
    return -1;
  }
  return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

// setCaCertificates replaces the default roots with the certificates read from m_caFile, and the
// peer is verified. A server certificate from any other CA therefore ends in a TLS failure with
// status 0.
QSslConfiguration BackendServer::trustingConfiguration() const {
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.setCaCertificates(QSslCertificate::fromPath(m_caFile, QSsl::Pem));
  config.setPeerVerifyMode(QSslSocket::VerifyPeer);
  return config;
}

Answer BackendServer::request(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                              const QByteArray& contentType, const QSslConfiguration& ssl) {
  // A manager per request, like the client: no connection is reused between requests.
  QNetworkAccessManager manager;
  QNetworkRequest req(url);
  req.setSslConfiguration(ssl);
  if (!contentType.isEmpty()) req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
  // sendCustomRequest takes any verb, which lets callers send both GET and POST through this one
  // method.
  QNetworkReply* reply = manager.sendCustomRequest(req, verb, body);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // The single-shot timer ends the wait after kRequestTimeoutMs even if the reply never finishes.
  // A reply that has already finished skips exec() altogether.
  QTimer::singleShot(kRequestTimeoutMs, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec();
  Answer answer;
  // Still unfinished at this point means the timer fired, so the reply is aborted and marked as
  // timed out.
  if (!reply->isFinished()) {
    reply->abort();
    answer.transportError = QStringLiteral("timed out");
  }
  answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
  answer.body = reply->readAll();
  // Status 0 means no HTTP status line arrived, for example on a TLS refusal, so the reply's error
  // text is kept; this replaces any earlier transportError.
  if (answer.status == 0) answer.transportError = reply->errorString();
  reply->deleteLater();
  // Every body is kept for the end-of-run search for secrets.
  m_bodies.append(answer.body);
  return answer;
}

Answer BackendServer::post(const QString& path, const Fields& fields) {
  // Fields are encoded by kit::formEncode and sent with an explicit UTF-8 charset.
  return postRaw(path, kit::formEncode(fields), QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
}

Answer BackendServer::postRaw(const QString& path, const QByteArray& body, const QByteArray& contentType) {
  return request(QByteArrayLiteral("POST"), QUrl(m_baseUrl + path), body, contentType, trustingConfiguration());
}

Answer BackendServer::get(const QString& pathAndQuery) {
  return request(QByteArrayLiteral("GET"), QUrl(m_baseUrl + pathAndQuery), {}, {}, trustingConfiguration());
}

// Skips QUrl and QNetworkAccessManager so that targets like /media/%2e%2e/key.pem arrive
// unaltered. It sends HTTP/1.1 with Connection: close and reads until the socket closes, the
// deadline passes, or a body of the announced Content-Length is complete.
Answer BackendServer::rawGet(const QByteArray& target) {
  QSslSocket socket;
  socket.setSslConfiguration(trustingConfiguration());
  socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
  Answer answer;
  if (!socket.waitForEncrypted(kRequestTimeoutMs)) {
    answer.transportError = socket.errorString();
    return answer;
  }
  socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_port) +
               "\r\nConnection: close\r\n\r\n");
  QByteArray raw;
  const QDeadlineTimer deadline(kRequestTimeoutMs);
  while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
    if (socket.waitForReadyRead(200)) raw += socket.readAll();
    // The server may keep the connection; one complete answer is enough.
    const qsizetype end = raw.indexOf("\r\n\r\n");
    if (end >= 0) {
      const QByteArray head = raw.left(end).toLower();
      const qsizetype at = head.indexOf("content-length:");
      if (at >= 0) {
        const qsizetype lineEnd = head.indexOf('\r', at);
        // 15 is the length of "content-length:". For example, with the blank line at end = 100 and
        // "content-length: 42", reading stops once raw holds 100 + 4 + 42 = 146 bytes.
        const qsizetype length = head.mid(at + 15, lineEnd < 0 ? -1 : lineEnd - at - 15).trimmed().toLongLong();
        if (raw.size() >= end + 4 + length) break;
      }
    }
  }
  // Picks up any bytes that arrived after the last wait.
  raw += socket.readAll();
  const qsizetype end = raw.indexOf("\r\n\r\n");
  // The status is the second space-separated field of the first line, so "HTTP/1.1 404 Not Found"
  // gives 404. The body is everything after the blank line, taken as raw bytes; no content type is
  // filled in.
  const QList<QByteArray> statusLine = raw.left(raw.indexOf("\r\n")).split(' ');
  if (statusLine.size() >= 2) answer.status = statusLine[1].toInt();
  answer.body = end >= 0 ? raw.mid(end + 4) : QByteArray();
  m_bodies.append(answer.body);
  return answer;
}

}  // namespace backend_test
