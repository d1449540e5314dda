/*
 * Serves HTTP/1.1 on a local port for tests, plain or TLS, answering each request from a table of
 * scripted answers keyed by path and recording every request it parses. incomingConnection wraps
 * each accepted descriptor in a socket and sends every readyRead to serve, which answers all
 * complete requests in the buffer in order and keeps any partial tail on the socket for the next
 * read. TLS servers use self-signed certificates made once per process by the openssl command line
 * into a temporary folder shared by both certificates. A request is recorded only after its answer
 * has been written.
 */
#include "fake_server.h"

#include "kit/form_codec.h"
#include "kit/media_type.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <QtGlobal>

namespace test_support {

// An empty content type adds no header at all.
ScriptedAnswer ScriptedAnswer::with(int status, const QByteArray& contentType, QByteArray body) {
  ScriptedAnswer answer{status, {}, std::move(body)};
  if (!contentType.isEmpty()) answer.headers.append({"Content-Type", contentType});
  return answer;
}

ScriptedAnswer ScriptedAnswer::json(QByteArray body, int status) {
  return with(status, "application/json", std::move(body));
}

// Header names compare case-insensitively; the first match wins and a missing header gives an
// empty array.
QByteArray RecordedRequest::header(const QByteArray& name) const {
  for (const auto& [key, value] : headers)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return {};
}

namespace {

TestCertificate makeCertificate(const QString& folder, const QString& name) {
  TestCertificate made;
  made.certFile = QDir(folder).filePath(name + QStringLiteral(".pem"));
  const QString keyFile = QDir(folder).filePath(name + QStringLiteral(".key"));
  QProcess openssl;
  openssl.start(
      QStringLiteral("openssl"),
      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1/O=") + name,
       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
       QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), made.certFile});
  // Waits up to 30 seconds for openssl to finish.
  if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
    qFatal("openssl could not make a test certificate: %s", openssl.readAllStandardError().constData());
  QFile cert(made.certFile);
  QFile key(keyFile);
  if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) qFatal("test certificate unreadable");
  made.certificate = QSslCertificate(&cert, QSsl::Pem);
  made.key = QSslKey(&key, QSsl::Ec, QSsl::Pem);
  if (made.certificate.isNull() || made.key.isNull()) qFatal("test certificate did not load");
  return made;
}

// A function-local static, so the folder and both certificates' files last until the process ends.
QTemporaryDir& certificateFolder() {
  static QTemporaryDir folder;
  return folder;
}

// The reason phrase only decorates the status line; unlisted codes get "Status".
QByteArray reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

}  // namespace

// Made on first use only; later calls return the same certificate and key.
const TestCertificate& TestCertificate::first() {
  static const TestCertificate made = makeCertificate(certificateFolder().path(), QStringLiteral("first"));
  return made;
}

const TestCertificate& TestCertificate::second() {
  static const TestCertificate made = makeCertificate(certificateFolder().path(), QStringLiteral("second"));
  return made;
}

FakeServer::FakeServer() = default;

FakeServer::FakeServer(const TestCertificate& certificate)
    : m_tls(true), m_certificate(certificate.certificate), m_key(certificate.key) {}

FakeServer::~FakeServer() = default;

// Port 0 lets the system choose a free port, which baseUrl reads back afterwards.
bool FakeServer::start() { return listen(QHostAddress::LocalHost, 0); }

QString FakeServer::baseUrl() const {
  return QStringLiteral("%1://127.0.0.1:%2")
      .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
      .arg(serverPort());
}

// Scripting a path again replaces its earlier answer.
void FakeServer::script(const QString& path, ScriptedAnswer answer) { m_answers.insert(path, std::move(answer)); }

void FakeServer::clear() {
  m_answers.clear();
  m_requests.clear();
}

void FakeServer::incomingConnection(qintptr descriptor) {
  QTcpSocket* socket;
  if (m_tls) {
    auto* tls = new QSslSocket(this);
    tls->setLocalCertificate(m_certificate);
    tls->setPrivateKey(m_key);
    // The client is asked for no certificate.
    tls->setPeerVerifyMode(QSslSocket::VerifyNone);
    socket = tls;
  } else {
    socket = new QTcpSocket(this);
  }
  // A descriptor that cannot be adopted drops the socket and is not counted as opened.
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  // Connections are numbered from 0 in opening order; each request carries the number, so tests
  // can tell requests sharing one connection.
  const int connection = m_opened++;
  connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
    ++m_closed;
    // Deleted later rather than in its own signal handler.
    socket->deleteLater();
  });
  connect(socket, &QTcpSocket::readyRead, this, [this, socket, connection] { serve(socket, connection); });
  if (m_tls) static_cast<QSslSocket*>(socket)->startServerEncryption();
}

void FakeServer::serve(QTcpSocket* socket, int connection) {
  // The unfinished tail of the last read is kept as a property on the socket, so each connection
  // has its own partial request.
  QByteArray buffer = socket->property("pending").toByteArray() + socket->readAll();
  // Answer every complete request in the buffer; keep the rest for the next read.
  for (;;) {
    // Without the blank line that ends the head, the request is incomplete and waits for more
    // data.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) break;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    RecordedRequest request;
    request.connection = connection;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const qsizetype question = target.indexOf('?');
    // The path is percent-decoded and the query left raw: "/a%20b?x=1" gives path "/a b" and query
    // "x=1".
    request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(question < 0 ? target : target.left(question)));
    request.query = question < 0 ? QString() : QString::fromUtf8(target.mid(question + 1));
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      const qsizetype colon = line.indexOf(':');
      if (colon < 0) continue;
      const QByteArray name = line.left(colon).trimmed();
      const QByteArray value = line.mid(colon + 1).trimmed();
      request.headers.append({name, value});
      // The last Content-Length wins; without one the body is empty.
      if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
    }
    // A head ending at byte 100 with length 20 needs 124 bytes; short of that nothing is removed
    // and the whole request is parsed again on the next read.
    if (buffer.size() < headEnd + 4 + length) break;
    request.body = buffer.mid(headEnd + 4, length);
    buffer.remove(0, headEnd + 4 + length);
    // Fields that are not UTF-8 are left out: a test then sees no form at all.
    if (kit::MediaType::parse(request.header("Content-Type")).type == "application/x-www-form-urlencoded")
      request.form = kit::formDecode(request.body).value_or(kit::FormFieldList());

    // An unscripted path gets a 404 with an empty body.
    const ScriptedAnswer answer = m_answers.value(request.path, ScriptedAnswer{404, {}, {}});
    QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) + "\r\n";
    bool hasLength = false;
    for (const auto& [name, value] : answer.headers) {
      out += name + ": " + value + "\r\n";
      hasLength = hasLength || name.compare("Content-Length", Qt::CaseInsensitive) == 0;
    }
    // Content-Length is added unless the script set it; a 204 gets neither length nor body.
    if (!hasLength && answer.status != 204) out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    out += "\r\n";
    if (answer.status != 204) out += answer.body;
    socket->write(out);
    // Recorded after the answer is written, then announced to waiting tests.
    m_requests.append(std::move(request));
    Q_EMIT requestReceived();
  }
  // Whatever is left, possibly nothing, becomes the start of the next read.
  socket->setProperty("pending", buffer);
}

}  // namespace test_support
