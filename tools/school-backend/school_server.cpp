/*
 * Serves the school's HTTPS API on 127.0.0.1. Requests reach the missing handler set in the
 * constructor, which calls dispatch, logs the method, path and status to stderr, and writes the
 * response. dispatch sends /media/ paths to serveMedia and looks every other path up, fully
 * encoded, in the table that addEndpoints fills at construction. After checking the method and
 * reading form fields from a POST body or GET query, it calls the endpoint's handler, which reads
 * its fields, calls SchoolDatabase and maps the Outcome to JSON. Field errors travel as BadRequest
 * exceptions and become 400 answers in the endpoint's error shape.
 */
#include "school_server.h"

#include "form_fields.h"
#include "kit/media_type.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

#include <cstdio>
#include <stdexcept>

namespace backend {

namespace {

using Status = QHttpServerResponse::StatusCode;
using Method = QHttpServerRequest::Method;

const QByteArray kJsonType = QByteArrayLiteral("application/json; charset=utf-8");

// Serializes compactly with the UTF-8 JSON content type; the status defaults to 200.
QHttpServerResponse json(const QJsonDocument& document, Status status = Status::Ok) {
  return QHttpServerResponse(kJsonType, document.toJson(QJsonDocument::Compact), status);
}
QHttpServerResponse json(const QJsonObject& object, Status status = Status::Ok) {
  return json(QJsonDocument(object), status);
}
QHttpServerResponse json(const QJsonArray& array) { return json(QJsonDocument(array)); }

// A request that cannot be answered as asked: missing or malformed fields.
struct BadRequest : std::runtime_error {
  // Carries the message shown to the client; dispatch catches it by type and answers 400 with its
  // text.
  explicit BadRequest(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// An absent field throws BadRequest naming it, for example Missing field: token, so the handlers
// need no check of their own.
QString textField(const FormFields& fields, const char* name) {
  const auto value = fields.text(QLatin1String(name));
  if (!value) throw BadRequest(QStringLiteral("Missing field: %1").arg(QLatin1String(name)));
  return *value;
}

// A missing value and a non-numeric value both throw, with different texts; parseDecimal's answer
// decides what counts as a whole number.
qint64 integerField(const FormFields& fields, const char* name) {
  const QString text = textField(fields, name);
  const auto value = parseDecimal(text);
  if (!value) throw BadRequest(QStringLiteral("Field %1 must be a whole number").arg(QLatin1String(name)));
  return *value;
}

// Header names are compared without regard to case, and the first match wins; an absent header
// gives an empty array.
QByteArray header(const QHttpServerRequest& request, const QByteArray& name) {
  for (const auto& [key, value] : request.headers()) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

// application/x-www-form-urlencoded, with no charset or charset utf-8.
bool isUtf8Form(const QByteArray& contentType) {
  // A charset of UTF-8 is lowered and accepted, ISO-8859-1 is rejected, and no charset at all is
  // taken as UTF-8.
  const kit::MediaType media = kit::MediaType::parse(contentType);
  if (media.type != "application/x-www-form-urlencoded") return false;
  if (!media.charset) return true;
  const QByteArray charset = media.charset->toLower();
  return charset == "utf-8" || charset == "utf8";
}

// Every method other than GET is named POST; the endpoints here use only these two.
const char* methodName(Method method) { return method == Method::Get ? "GET" : "POST"; }

}  // namespace

SchoolServer::SchoolServer(SchoolDatabase& database, QString mediaDir)
    : m_db(database), m_mediaDir(std::move(mediaDir)) {
  // Endpoints are registered before the server can take a request. The missing handler receives
  // every request that QHttpServer's own router does not match, and does all routing through
  // dispatch.
  addEndpoints();
  m_server.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    QHttpServerResponse response = dispatch(request);
    // The log names every method other than POST as GET.
    std::fprintf(stderr, "school-backend: %s %s %d\n", request.method() == Method::Post ? "POST" : "GET",
                 qPrintable(request.url().path()), int(response.statusCode()));
    response.write(std::move(responder));
  });
}

// Uses the port that listen returned, so the result is meaningful only after start succeeds.
QString SchoolServer::baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }

bool SchoolServer::start(quint16 port, const CertificateFiles& certificate, QString* error) {
  QFile certFile(certificate.certificate);
  QFile keyFile(certificate.key);
  if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read the certificate files");
    return false;
  }
  const QList<QSslCertificate> certs = QSslCertificate::fromData(certFile.readAll(), QSsl::Pem);
  // The key is read as an elliptic-curve PEM key, so a key of another algorithm yields a null key
  // and the error below.
  const QSslKey key(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
  if (certs.isEmpty() || key.isNull()) {
    *error = QStringLiteral("the certificate files cannot be read as PEM");
    return false;
  }
  // Only the first certificate in the file is served, with TLS 1.2 or later.
  m_server.sslSetup(certs.first(), key, QSsl::TlsV1_2OrLater);
  // Bound to the loopback address only. listen returns 0 on failure, and the first underlying
  // server's error text, when there is one, is added to the message.
  m_port = m_server.listen(QHostAddress::LocalHost, port);
  if (m_port == 0) {
    const QList<QTcpServer*> servers = m_server.servers();
    *error = QStringLiteral("cannot listen on 127.0.0.1:%1%2")
                 .arg(port)
                 .arg(servers.isEmpty() ? QString() : QStringLiteral(": ") + servers.first()->errorString());
    return false;
  }
  // Set after listen, so the media URLs carry the port actually bound.
  m_db.setMediaBase(baseUrl() + QStringLiteral("/media/"));
  return true;
}

// With the text Bad field, StatusMessage gives {"status":"error","message":"Bad field"} and
// ErrorMember gives {"error":"Bad field"}.
QHttpServerResponse SchoolServer::failure(Shape shape, const QString& message, Status status) {
  if (shape == Shape::StatusMessage) {
    return json(QJsonObject{{QStringLiteral("status"), QStringLiteral("error")}, {QStringLiteral("message"), message}},
                status);
  }
  return json(QJsonObject{{QStringLiteral("error"), message}}, status);
}

QHttpServerResponse SchoolServer::notFound(Shape shape, const QString& message) {
  // Answered with 200 where the client reads the failure from the body, so it can show the text.
  return failure(shape, message, Status::Ok);
}

// The database error itself is not put in the body; the client gets this fixed text with status
// 500.
QHttpServerResponse SchoolServer::databaseFailure(Shape shape) {
  return failure(shape, QStringLiteral("The school records are not available right now"), Status::InternalServerError);
}

QHttpServerResponse SchoolServer::dispatch(const QHttpServerRequest& request) {
  // Paths are matched exactly in their fully encoded form. The media prefix is tested first, so no
  // endpoint can sit under /media/.
  const QString encodedPath = request.url().path(QUrl::FullyEncoded);
  if (encodedPath.startsWith(QLatin1String("/media/"))) return serveMedia(request, encodedPath);

  const auto it = m_endpoints.constFind(encodedPath);
  if (it == m_endpoints.constEnd()) {
    return failure(Shape::ErrorMember, QStringLiteral("Not found"), Status::NotFound);
  }
  const Endpoint& endpoint = *it;
  // A known path with the wrong method gets 405, in that endpoint's error shape, with an Allow
  // header naming the one accepted method.
  if (request.method() != endpoint.method) {
    QHttpServerResponse response =
        failure(endpoint.shape, QStringLiteral("Use %1 for this address").arg(QLatin1String(methodName(endpoint.method))),
                Status::MethodNotAllowed);
    response.setHeader(QByteArrayLiteral("Allow"), QByteArray(methodName(endpoint.method)));
    return response;
  }

  std::optional<FormFields> fields;
  if (endpoint.method == Method::Post) {
    // POST bodies are parsed only when labelled as a UTF-8 form; GET fields come from the query
    // string, with no header check.
    if (!isUtf8Form(header(request, QByteArrayLiteral("Content-Type")))) {
      return failure(endpoint.shape, QStringLiteral("Send the fields as a UTF-8 form (application/x-www-form-urlencoded)"),
                     Status::BadRequest);
    }
    fields = FormFields::parse(request.body());
  } else {
    fields = FormFields::parse(request.url().query(QUrl::FullyEncoded).toUtf8());
  }
  // parse gives no value when the fields are not valid UTF-8, whichever source they came from.
  if (!fields) return failure(endpoint.shape, QStringLiteral("The fields are not valid UTF-8"), Status::BadRequest);

  try {
    return endpoint.handler(*fields);
  } catch (const BadRequest& bad) {
    return failure(endpoint.shape, QString::fromStdString(bad.what()), Status::BadRequest);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "school-backend: %s failed: %s\n", qPrintable(encodedPath), e.what());
    return databaseFailure(endpoint.shape);
  }
}

QHttpServerResponse SchoolServer::serveMedia(const QHttpServerRequest& request, const QString& encodedPath) {
  const auto missing = [] { return failure(Shape::ErrorMember, QStringLiteral("Not found"), Status::NotFound); };
  if (request.method() != Method::Get) {
    QHttpServerResponse response = failure(Shape::ErrorMember, QStringLiteral("Use GET for this address"),
                                           Status::MethodNotAllowed);
    response.setHeader(QByteArrayLiteral("Allow"), QByteArrayLiteral("GET"));
    return response;
  }
  // Each segment is decoded on its own, so an encoded "/" or ".." cannot change the path's shape.
  QStringList segments;
  // mid(7) drops the seven characters of /media/. /media/icons/a%20b.png gives the segments icons
  // and a b.png, while /media/a%2Fb decodes to a/b and is refused, as are empty segments from //
  // or a trailing slash.
  for (const QString& part : encodedPath.mid(7).split(QLatin1Char('/'))) {
    const auto segment = decodeUtf8(QByteArray::fromPercentEncoding(part.toUtf8()));
    if (!segment || segment->isEmpty() || *segment == QLatin1String(".") || *segment == QLatin1String("..") ||
        segment->contains(QLatin1Char('/')) || segment->contains(QLatin1Char('\\')) || segment->contains(QChar(0))) {
      return missing();
    }
    segments.append(*segment);
  }
  // canonicalFilePath resolves symbolic links and is empty for a path that does not exist. The
  // prefix test with a trailing slash therefore keeps the answer inside the media directory and
  // excludes the directory itself.
  const QString root = QFileInfo(m_mediaDir).canonicalFilePath();
  const QFileInfo file(QDir(m_mediaDir).filePath(segments.join(QLatin1Char('/'))));
  const QString canonical = file.canonicalFilePath();
  if (root.isEmpty() || canonical.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')) || !file.isFile() ||
      canonical.endsWith(QLatin1String(".part"))) {
    return missing();
  }
  QFile content(canonical);
  if (!content.open(QIODevice::ReadOnly)) return missing();
  // The type comes from the file extension alone, and the whole file is read into memory for the
  // answer.
  static const QMimeDatabase mimeTypes;
  return QHttpServerResponse(mimeTypes.mimeTypeForFile(canonical, QMimeDatabase::MatchExtension).name().toUtf8(),
                             content.readAll());
}

void SchoolServer::addEndpoints() {
  // Each entry holds the required method, the error shape and the handler that dispatch calls with
  // the parsed fields.
  const auto add = [this](const char* path, Method method, Shape shape, Handler handler) {
    m_endpoints.insert(QLatin1String(path), Endpoint{method, shape, std::move(handler)});
  };
  const QString success = QStringLiteral("success");
  const QString statusKey = QStringLiteral("status");

  add("/login.php", Method::Post, Shape::StatusMessage, [this, success, statusKey](const FormFields& f) {
    // Fields are read in the order personal_id, password, device_id, so the first missing one is
    // the one reported.
    const QString personalId = textField(f, "personal_id");
    const QString password = textField(f, "password");
    const QString deviceId = textField(f, "device_id");
    const Result<qint64> result = m_db.login(personalId, password, deviceId);
    if (result.outcome == Outcome::Failed) return databaseFailure(Shape::StatusMessage);
    // An unknown id and a wrong password share this 200 answer, since login does not tell them
    // apart.
    if (result.outcome == Outcome::NotFound) {
      return notFound(Shape::StatusMessage, QStringLiteral("Invalid personal ID or password"));
    }
    return json(QJsonObject{{statusKey, success}, {QStringLiteral("student_id"), result.value}});
  });

  add("/get_student_info.php", Method::Post, Shape::ErrorMember, [this](const FormFields& f) {
    const Result<QJsonObject> result = m_db.studentInfo(integerField(f, "student_id"));
    if (result.outcome == Outcome::Failed) return databaseFailure(Shape::ErrorMember);
    if (result.outcome == Outcome::NotFound) return notFound(Shape::ErrorMember, QStringLiteral("Student not found"));
    return json(result.value);
  });

  // The client looks only at the status of these two, so their failures are never 200.
  add("/save_token.php", Method::Post, Shape::StatusMessage, [this, success, statusKey](const FormFields& f) {
    // student_id is read before token, so a request missing both is told about student_id.
    const qint64 studentId = integerField(f, "student_id");
    const Outcome outcome = m_db.saveToken(studentId, textField(f, "token"));
    if (outcome == Outcome::Failed) return databaseFailure(Shape::StatusMessage);
    if (outcome == Outcome::NotFound) return failure(Shape::StatusMessage, QStringLiteral("Student not found"), Status::NotFound);
    return json(QJsonObject{{statusKey, success}});
  });

  add("/mark_message_as_read.php", Method::Post, Shape::StatusMessage, [this, success, statusKey](const FormFields& f) {
    const Outcome outcome = m_db.markMessageRead(integerField(f, "message_id"));
    if (outcome == Outcome::Failed) return databaseFailure(Shape::StatusMessage);
    if (outcome == Outcome::NotFound) return failure(Shape::StatusMessage, QStringLiteral("Message not found"), Status::NotFound);
    return json(QJsonObject{{statusKey, success}});
  });

  add("/logout.php", Method::Post, Shape::StatusMessage, [this, success, statusKey](const FormFields& f) {
    const Outcome outcome = m_db.logout(textField(f, "personal_id"));
    if (outcome == Outcome::Failed) return databaseFailure(Shape::StatusMessage);
    if (outcome == Outcome::NotFound) return notFound(Shape::StatusMessage, QStringLiteral("Student not found"));
    return json(QJsonObject{{statusKey, success}});
  });

  add("/get_lessons_for_subject_and_class.php", Method::Post, Shape::ErrorMember, [this](const FormFields& f) {
    // subject is read before class_id, in its own statement, so which missing field is reported
    // does not depend on argument evaluation order.
    const QString subject = textField(f, "subject");
    const Result<QJsonArray> result = m_db.lessons(subject, integerField(f, "class_id"));
    if (result.outcome == Outcome::Failed) return databaseFailure(Shape::ErrorMember);
    if (result.outcome == Outcome::NotFound) {
      return notFound(Shape::ErrorMember, QStringLiteral("No such subject in this class"));
    }
    return json(result.value);
  });

  // Shared by two paths, which therefore answer identically.
  const auto subjects = [this](const FormFields& f) {
    const Result<QJsonArray> result = m_db.subjectsOfClass(integerField(f, "class_id"));
    if (result.outcome == Outcome::Failed) return databaseFailure(Shape::ErrorMember);
    if (result.outcome == Outcome::NotFound) return notFound(Shape::ErrorMember, QStringLiteral("Class not found"));
    return json(result.value);
  };
  add("/get_class_subjects.php", Method::Post, Shape::ErrorMember, subjects);
  add("/get_subjects.php", Method::Post, Shape::ErrorMember, subjects);

  add("/get_classes.php", Method::Get, Shape::ErrorMember, [this](const FormFields&) {
    const Result<QJsonArray> result = m_db.classes();
    // classes never returns NotFound, so any outcome other than Ok is a database failure.
    if (result.outcome != Outcome::Ok) return databaseFailure(Shape::ErrorMember);
    return json(result.value);
  });

  add("/get_class_info.php", Method::Post, Shape::ErrorMember, [this](const FormFields& f) {
    const Result<QJsonObject> result = m_db.classInfo(integerField(f, "class_id"));
    if (result.outcome == Outcome::Failed) return databaseFailure(Shape::ErrorMember);
    if (result.outcome == Outcome::NotFound) return notFound(Shape::ErrorMember, QStringLiteral("Class not found"));
    return json(result.value);
  });

  // GET endpoints take student_id from the query string; the messages array is wrapped in an
  // object under the key messages.
  add("/fetch_messages.php", Method::Get, Shape::ErrorMember, [this](const FormFields& f) {
    const Result<QJsonArray> result = m_db.messages(integerField(f, "student_id"));
    if (result.outcome == Outcome::Failed) return databaseFailure(Shape::ErrorMember);
    if (result.outcome == Outcome::NotFound) return notFound(Shape::ErrorMember, QStringLiteral("Student not found"));
    return json(QJsonObject{{QStringLiteral("messages"), result.value}});
  });

  // count is the number of unread messages, which is 0 for a known student with none.
  add("/new_notifications_count.php", Method::Get, Shape::ErrorMember, [this](const FormFields& f) {
    const Result<qint64> result = m_db.unreadCount(integerField(f, "student_id"));
    if (result.outcome == Outcome::Failed) return databaseFailure(Shape::ErrorMember);
    if (result.outcome == Outcome::NotFound) return notFound(Shape::ErrorMember, QStringLiteral("Student not found"));
    return json(QJsonObject{{QStringLiteral("count"), result.value}});
  });
}

}  // namespace backend
