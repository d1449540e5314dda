#include "student_service.h"

#include <brenvale/settings.h>

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "core/prefs.h"
#include "device_info.h"
#include "features/home/data/models/json_fields.h"
#include "kit/failure.h"
#include "kit/log.h"
#include "kit/tls.h"

using json_fields::Json;
using json_fields::kindOf;
using json_fields::member;
using json_fields::toQString;

struct StudentService::State {
  QString baseUrl;
  std::optional<QString> deviceId;
  DeviceIdSource deviceIdSource;
};

namespace {

// ---- Reading answers -------------------------------------------------------------------------

enum class Charset { Utf8, Ascii, Latin1, None, Unknown };

Charset charsetNamed(const QByteArray& name) {
  // The registered names and aliases of the three charsets, compared without case.
  static const char* const kUtf8[] = {"utf-8", "csutf8"};
  static const char* const kAscii[] = {
      "us-ascii", "ansi_x3.4-1968", "iso-ir-6", "ansi_x3.4-1986", "iso_646.irv:1991", "iso646-us",
      "us",       "ibm367",         "cp367",    "csascii"};
  static const char* const kLatin1[] = {"iso-8859-1", "iso_8859-1:1987", "iso-ir-100", "iso_8859-1", "latin1",
                                        "l1",         "ibm819",          "cp819",      "csisolatin1"};
  const QByteArray lower = name.toLower();
  for (const char* n : kUtf8)
    if (lower == n) return Charset::Utf8;
  for (const char* n : kAscii)
    if (lower == n) return Charset::Ascii;
  for (const char* n : kLatin1)
    if (lower == n) return Charset::Latin1;
  return Charset::Unknown;
}

struct MediaType {
  QByteArray type;  // lower case, e.g. "application/json"
  Charset charset = Charset::None;
};

MediaType parseContentType(const QByteArray& value) {
  MediaType media;
  const QList<QByteArray> parts = value.split(';');
  media.type = parts.value(0).trimmed().toLower();
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const qsizetype eq = parts[i].indexOf('=');
    if (eq < 0 || parts[i].left(eq).trimmed().toLower() != "charset") continue;
    QByteArray name = parts[i].mid(eq + 1).trimmed();
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) name = name.mid(1, name.size() - 2);
    media.charset = charsetNamed(name);
    break;
  }
  return media;
}

bool isJsonMediaType(const QByteArray& type) { return type == "application/json" || type.endsWith("+json"); }

// Offset of the first byte that is not part of well-formed UTF-8, or -1.
qsizetype invalidUtf8At(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const unsigned c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len;
    char32_t cp;
    char32_t min;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4, cp = c & 0x07, min = 0x10000;
    } else {
      return i;
    }
    if (i + len > n) return i;
    for (int k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += len;
  }
  return -1;
}

QString decodeUtf8(const QByteArray& body) {
  if (const qsizetype at = invalidUtf8At(body); at >= 0)
    throw kit::FormatError(QStringLiteral("Invalid UTF-8 byte (at offset %1)").arg(at));
  return QString::fromUtf8(body);
}

QString decodeAscii(const QByteArray& body) {
  for (qsizetype i = 0; i < body.size(); ++i)
    if (static_cast<unsigned char>(body[i]) > 127)
      throw kit::FormatError(QStringLiteral("Invalid US-ASCII byte (at offset %1)").arg(i));
  return QString::fromLatin1(body);
}

// ---- Requests ---------------------------------------------------------------------------------

struct Answer {
  int status = 0;
  QByteArray contentType;
  QByteArray body;
};

bool isAnsweredError(QNetworkReply::NetworkError error) {
  // Errors that Qt derives from an HTTP status: the request itself was answered.
  return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
         (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

// Deletes an object once control is back in the event loop: the request's coroutine resumes
// inside the reply's finished signal, where deleting the reply or its manager is unsafe.
struct DeleteLater {
  QObject* object;
  ~DeleteLater() { object->deleteLater(); }
};

// One request on a manager of its own: its connection is closed when the manager goes, so no
// connection outlives its request.
QCoro::Task<Answer> send(QString urlText, std::optional<QByteArray> form) {
  auto* manager = new QNetworkAccessManager;
  const DeleteLater release{manager};  // the reply is the manager's child and goes with it
  manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  QNetworkRequest request{QUrl(urlText)};
  request.setSslConfiguration(kit::trustedSslConfiguration());
  QNetworkReply* reply;
  if (form) {
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    reply = manager->post(request, *form);
  } else {
    reply = manager->get(request);
  }
  co_await reply;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const auto error = reply->error();
  if (!status.isValid() || (error != QNetworkReply::NoError && !isAnsweredError(error)))
    throw kit::TransportError(reply->errorString(), urlText);
  Answer answer{status.toInt(), reply->rawHeader("Content-Type"), reply->readAll()};
  co_return answer;
}

QCoro::Task<Answer> post(const StudentService::State& state, const char* path,
                         const QList<std::pair<QString, QString>>& fields) {
  return send(state.baseUrl + QLatin1String(path), student_answer::formEncode(fields));
}

QCoro::Task<Answer> get(const StudentService::State& state, const QString& pathAndQuery) {
  return send(state.baseUrl + pathAndQuery, std::nullopt);
}

Json readAnswer(const Answer& answer) {
  return student_answer::readJson(student_answer::decodeText(answer.contentType, answer.body));
}

QString number(qint64 value) { return QString::number(value); }

void printStatus(const Answer& answer) {
  kit::console() << QStringLiteral("Response status: ") + QString::number(answer.status);
}

[[noreturn]] void failWith(const char* message) { throw kit::AppException(QString::fromLatin1(message)); }

kit::TypeError kindMismatch(const QString& where, const char* expected, const Json* found) {
  return kit::TypeError::mismatch(where, QString::fromLatin1(expected), kindOf(found));
}

void requireKind(bool ok, const char* where, const char* expected, const Json& found) {
  if (!ok) throw kindMismatch(QString::fromLatin1(where), expected, &found);
}

// A member's value as an exception's message: texts as they are, other values as compact JSON;
// missing or null gives no message.
std::optional<QString> messageOf(const Json* value) {
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_string()) return toQString(value->get_ref<const std::string&>());
  return toQString(value->dump());
}

bool statusIsSuccess(const Json& object) {
  const Json* status = member(object, "status");
  return status && status->is_string() && status->get_ref<const std::string&>() == "success";
}

template <class Record>
QList<Record> readRecords(const Json& array) {
  QList<Record> records;
  records.reserve(qsizetype(array.size()));
  for (const Json& element : array) records.append(Record::fromJson(element));
  return records;
}

QList<MessagePtr> readMessageRecords(const Json& array) {
  QList<MessagePtr> records;
  records.reserve(qsizetype(array.size()));
  for (const Json& element : array) records.append(Message::fromJson(element));
  return records;
}

// ---- Operations -------------------------------------------------------------------------------
// Each takes the shared state by value so that it never touches a StudentService that is gone.

using StatePtr = std::shared_ptr<StudentService::State>;

QCoro::Task<Student> fetchStudent(StatePtr state, qint64 studentId) {
  try {
    // Built outside the co_await: g++ 12 rejects a brace list inside one.
    auto request = post(*state, "/get_student_info.php", {{QStringLiteral("student_id"), number(studentId)}});
    const Answer answer = co_await std::move(request);
    if (answer.status != 200) failWith("Failed to load student info");
    const Json json = readAnswer(answer);
    if (!json.is_object()) failWith("Invalid response format");
    if (const Json* error = member(json, "error")) {
      if (auto message = messageOf(error)) throw kit::AppException(*message);
      throw kit::AppException();
    }
    co_return Student::fromJson(json);
  } catch (...) {
    const QString printed = kit::printedForm(std::current_exception());
    kit::console() << QStringLiteral("Error: ") + printed;
    throw kit::AppException(QStringLiteral("An error occurred while fetching student info: ") + printed);
  }
}

QCoro::Task<> initDeviceId(StatePtr state) { state->deviceId = co_await state->deviceIdSource(); }

// init: the device id fetch, when the instance has no id yet; its failure fails the sign-in
// before any request is sent.
QCoro::Task<qint64> signIn(StatePtr state, std::optional<QCoro::Task<>> init, QString personalId, QString password) {
  if (init) co_await std::move(*init);
  auto request = post(*state, "/login.php",
                      {{QStringLiteral("personal_id"), personalId},
                       {QStringLiteral("password"), password},
                       {QStringLiteral("device_id"), state->deviceId.value_or(QString())}});
  const Answer answer = co_await std::move(request);
  if (answer.status != 200) failWith("Failed to login");
  const Json json = readAnswer(answer);
  requireKind(json.is_object(), "login answer", "a map", json);
  if (!statusIsSuccess(json)) {
    if (auto message = messageOf(member(json, "message"))) throw kit::AppException(*message);
    throw kit::AppException();
  }
  const Json* id = member(json, "student_id");
  if (!id) failWith("Invalid response format");
  const auto studentId = json_fields::intOf(*id);
  if (!studentId) throw kindMismatch(QStringLiteral("login answer.student_id"), "an integer", id);

  const Student student = co_await fetchStudent(state, *studentId);
  Json stored = student.toJson();
  stored.erase("password");
  co_await prefs().setString(QStringLiteral("student_data"), toQString(stored.dump()));
  co_return student.studentId;
}

QCoro::Task<> signOut(StatePtr state, QString personalId) {
  kit::console() << QStringLiteral("Attempting to log out with personal_id: ") + personalId;
  try {
    auto request = post(*state, "/logout.php", {{QStringLiteral("personal_id"), personalId}});
    const Answer answer = co_await std::move(request);
    if (answer.status == 200) {
      const Json json = readAnswer(answer);
      requireKind(json.is_object(), "logout answer", "a map", json);
      if (statusIsSuccess(json)) {
        kit::console() << QStringLiteral("Logout successful");
        co_return;
      }
      const auto message = messageOf(member(json, "message"));
      kit::console() << QStringLiteral("Logout failed: ") + message.value_or(QStringLiteral("null"));
      if (message) throw kit::AppException(*message);
      throw kit::AppException();
    }
    kit::console() << QStringLiteral("Server error: ") + QString::number(answer.status);
    throw kit::AppException(QStringLiteral("Failed to logout with status code: ") + QString::number(answer.status));
  } catch (...) {
    const QString printed = kit::printedForm(std::current_exception());
    kit::console() << QStringLiteral("Logout error: ") + printed;
    throw kit::AppException(QStringLiteral("Failed to logout: ") + printed);
  }
}

QCoro::Task<> sendToken(StatePtr state, qint64 studentId) {
  auto request = post(*state, "/save_token.php",
                      {{QStringLiteral("student_id"), number(studentId)},
                       {QStringLiteral("token"), QString::fromUtf8(brenvale::settings::kTokenMarker)}});
  const Answer answer = co_await std::move(request);
  if (answer.status != 200) failWith("Failed to save token");
}

QCoro::Task<QList<Lesson>> lessonsFor(StatePtr state, QString subject, qint64 classId) {
  auto request = post(*state, "/get_lessons_for_subject_and_class.php",
                      {{QStringLiteral("subject"), subject}, {QStringLiteral("class_id"), number(classId)}});
  const Answer answer = co_await std::move(request);
  kit::console() << subject;
  kit::console() << number(classId);
  printStatus(answer);
  if (answer.status != 200) failWith("Failed to load lessons");
  co_return student_answer::readLessons(readAnswer(answer));
}

QCoro::Task<> markRead(StatePtr state, qint64 messageId) {
  auto request = post(*state, "/mark_message_as_read.php", {{QStringLiteral("message_id"), number(messageId)}});
  const Answer answer = co_await std::move(request);
  printStatus(answer);
  if (answer.status != 200) failWith("Failed to mark message as read");
}

QCoro::Task<QList<Subject>> subjectsForClass(StatePtr state, qint64 classId) {
  auto request = post(*state, "/get_class_subjects.php", {{QStringLiteral("class_id"), number(classId)}});
  const Answer answer = co_await std::move(request);
  printStatus(answer);
  if (answer.status != 200) failWith("Failed to load subjects");
  const Json json = readAnswer(answer);
  if (!json.is_array()) failWith("Failed to parse subjects");
  co_return readRecords<Subject>(json);
}

QCoro::Task<QList<ClassModel>> classes(StatePtr state) {
  const Answer answer = co_await get(*state, QStringLiteral("/get_classes.php"));
  if (answer.status != 200) failWith("Failed to load classes");
  const Json json = readAnswer(answer);
  requireKind(json.is_array(), "getClasses answer", "a list", json);
  co_return readRecords<ClassModel>(json);
}

QCoro::Task<QList<MessagePtr>> messages(StatePtr state, qint64 studentId) {
  const Answer answer = co_await get(*state, QStringLiteral("/fetch_messages.php?student_id=") + number(studentId));
  printStatus(answer);
  if (answer.status != 200) failWith("Failed to load messages");
  co_return student_answer::readMessages(readAnswer(answer));
}

QCoro::Task<qint64> notificationCount(StatePtr state, qint64 studentId) {
  const Answer answer = co_await get(*state, QStringLiteral("/new_notifications_count.php?student_id=") +
                                                 number(studentId) + QStringLiteral("&count=true"));
  if (answer.status != 200) failWith("Failed to load notification count");
  const Json json = readAnswer(answer);
  requireKind(json.is_object(), "fetchNewNotificationCount answer", "a map", json);
  const Json* count = member(json, "count");
  const auto value = count ? json_fields::intOf(*count) : std::nullopt;
  if (!value) throw kindMismatch(QStringLiteral("fetchNewNotificationCount answer.count"), "an integer", count);
  co_return *value;
}

QCoro::Task<QList<Subject>> subjects(StatePtr state, qint64 classId) {
  auto request = post(*state, "/get_subjects.php", {{QStringLiteral("class_id"), number(classId)}});
  const Answer answer = co_await std::move(request);
  if (answer.status != 200) failWith("Failed to load subjects");
  const Json json = readAnswer(answer);
  requireKind(json.is_array(), "getSubjects answer", "a list", json);
  co_return readRecords<Subject>(json);
}

QCoro::Task<ClassModel> classInfo(StatePtr state, qint64 classId) {
  auto request = post(*state, "/get_class_info.php", {{QStringLiteral("class_id"), number(classId)}});
  const Answer answer = co_await std::move(request);
  if (answer.status != 200) failWith("Failed to load class info");
  const Json json = readAnswer(answer);
  if (!json.is_object()) failWith("Invalid response format");
  co_return ClassModel::fromJson(json);
}

QCoro::Task<QString> askDeviceInfo() {
  DeviceInfoService service;
  co_return co_await service.getDeviceId();
}

}  // namespace

// ---- StudentService -------------------------------------------------------------------------------

StudentService::StudentService() : StudentService(DeviceIdSource{}) {}

StudentService::StudentService(DeviceIdSource deviceIdSource)
    : m_state(
          std::make_shared<State>(State{configuredBaseUrl(), std::nullopt,
                                        deviceIdSource ? std::move(deviceIdSource) : DeviceIdSource(askDeviceInfo)})) {}

QString StudentService::configuredBaseUrl() {
  const QString fromEnvironment = qEnvironmentVariable("BRENVALE_BASE_URL");
  return fromEnvironment.isEmpty() ? QString::fromUtf8(brenvale::settings::kBaseUrl) : fromEnvironment;
}

QString StudentService::baseUrl() const { return m_state->baseUrl; }

std::optional<QString> StudentService::deviceId() const { return m_state->deviceId; }

QCoro::Task<> StudentService::_initDeviceId() { return initDeviceId(m_state); }

QCoro::Task<qint64> StudentService::login(QString personalId, QString password) {
  std::optional<QCoro::Task<>> init;
  if (!m_state->deviceId) init.emplace(_initDeviceId());
  return signIn(m_state, std::move(init), std::move(personalId), std::move(password));
}

QCoro::Task<Student> StudentService::getStudentInfo(qint64 studentId) { return fetchStudent(m_state, studentId); }
QCoro::Task<> StudentService::saveToken(qint64 studentId) { return sendToken(m_state, studentId); }
QCoro::Task<QList<Lesson>> StudentService::getLessonsForSubjectAndClass(QString subject, qint64 classId) {
  return lessonsFor(m_state, std::move(subject), classId);
}
QCoro::Task<> StudentService::logout(QString personalId) { return signOut(m_state, std::move(personalId)); }
QCoro::Task<> StudentService::markMessageAsRead(qint64 messageId) { return markRead(m_state, messageId); }
QCoro::Task<QList<Subject>> StudentService::getSubjectsForClass(qint64 classId) {
  return subjectsForClass(m_state, classId);
}
QCoro::Task<QList<ClassModel>> StudentService::getClasses() { return classes(m_state); }
QCoro::Task<QList<MessagePtr>> StudentService::fetchMessages(qint64 studentId) { return messages(m_state, studentId); }
QCoro::Task<qint64> StudentService::fetchNewNotificationCount(qint64 studentId) {
  return notificationCount(m_state, studentId);
}
QCoro::Task<QList<Subject>> StudentService::getSubjects(qint64 classId) { return subjects(m_state, classId); }
QCoro::Task<ClassModel> StudentService::getClassInfo(qint64 classId) { return classInfo(m_state, classId); }

// ---- student_answer ---------------------------------------------------------------------------

namespace student_answer {

QString decodeText(const QByteArray& contentType, const QByteArray& body) {
  const MediaType media = parseContentType(contentType);
  switch (media.charset) {
    case Charset::Utf8:
      return decodeUtf8(body);
    case Charset::Ascii:
      return decodeAscii(body);
    case Charset::Latin1:
    case Charset::Unknown:
      return QString::fromLatin1(body);
    case Charset::None:
      break;
  }
  // JSON is UTF-8; bytes that are not fall back to ISO-8859-1 like any answer without charset.
  if (isJsonMediaType(media.type) && invalidUtf8At(body) < 0) return QString::fromUtf8(body);
  return QString::fromLatin1(body);
}

Json readJson(const QString& text) {
  const std::string utf8 = text.toStdString();
  try {
    return Json::parse(utf8);
  } catch (const Json::parse_error& e) {
    // The position only: the message must not carry the answer's text.
    if (e.byte > utf8.size())
      throw kit::FormatError(QStringLiteral("Unexpected end of input (at offset %1)").arg(utf8.size()));
    throw kit::FormatError(QStringLiteral("Unexpected character (at offset %1)").arg(e.byte ? e.byte - 1 : 0));
  }
}

QByteArray formEncode(const QList<std::pair<QString, QString>>& fields) {
  static const char kHex[] = "0123456789ABCDEF";
  auto encode = [](QByteArray& out, const QString& text) {
    for (const char ch : text.toUtf8()) {
      const auto c = static_cast<unsigned char>(ch);
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
          c == '.' || c == '_') {
        out += char(c);
      } else if (c == ' ') {
        out += '+';
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
      }
    }
  };
  QByteArray out;
  for (const auto& [name, value] : fields) {
    if (!out.isEmpty()) out += '&';
    encode(out, name);
    out += '=';
    encode(out, value);
  }
  return out;
}

QList<Lesson> readLessons(const Json& answer) {
  requireKind(answer.is_array(), "getLessonsForSubjectAndClass answer", "a list", answer);
  return readRecords<Lesson>(answer);
}

QList<MessagePtr> readMessages(const Json& answer) {
  requireKind(answer.is_object(), "fetchMessages answer", "a map", answer);
  const Json* list = member(answer, "messages");
  if (!list || !list->is_array()) throw kindMismatch(QStringLiteral("fetchMessages answer.messages"), "a list", list);
  return readMessageRecords(*list);
}

}  // namespace student_answer
