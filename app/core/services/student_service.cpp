/*
 * Sends each back-end request and reads its answer. Every public StudentService method forwards to
 * a coroutine in the anonymous namespace and hands it the shared State, so a running operation
 * holds that state even after the service is gone. Each operation goes through exchange. exchange
 * form-encodes any fields, sends on a fresh manager through send, optionally prints, turns any
 * status but 200 into the operation's message, and passes Content-Type and body to a
 * student_answer reader. login fetches the device id first when none is held, then signs in,
 * fetches the student and stores it without its password.
 */
#include "student_service.h"

#include <brenvale/settings.h>

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <functional>

#include "core/prefs.h"
#include "device_info.h"
#include "features/home/data/models/json_fields.h"
#include "kit/failure.h"
#include "kit/form_codec.h"
#include "kit/log.h"
#include "kit/tls.h"

using json_fields::Json;
using json_fields::toQString;

// The service and every running operation share this through a shared_ptr; deviceId stays empty
// until a device id fetch has succeeded.
struct StudentService::State {
  QString baseUrl;
  std::optional<QString> deviceId;
  DeviceIdSource deviceIdSource;
};

namespace {

// ---- Requests ---------------------------------------------------------------------------------

struct Answer {
  // The HTTP status Qt reported; send throws rather than build an Answer when there is none.
  int status = 0;
  QByteArray contentType;
  QByteArray body;
};

// The two range tests rely on Qt numbering each kind of error in its own block, so every
// content-level or server-level code between the bounds counts as answered.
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
  // A new manager per request; DeleteLater releases it, and the reply with it, when this coroutine
  // ends, whether it returns or throws.
  auto* manager = new QNetworkAccessManager;
  const DeleteLater release{manager};  // the reply is the manager's child and goes with it
  // Redirects are not followed: a 3xx answer reaches exchange with its own status and fails like
  // any status but 200.
  manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  QNetworkRequest request{QUrl(urlText)};
  request.setSslConfiguration(kit::trustedSslConfiguration());
  QNetworkReply* reply;
  // With a form the request is a url-encoded POST in utf-8; without one it is a plain GET.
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
  // A 404 sets ContentNotFoundError, which lies in the answered range, so it comes back as an
  // Answer with status 404 for exchange to judge; a refused connection has no status attribute and
  // throws TransportError naming the URL.
  if (!status.isValid() || (error != QNetworkReply::NoError && !isAnsweredError(error)))
    throw kit::TransportError(reply->errorString(), urlText);
  // rawHeader gives an empty value when the header is absent, and decodeText reads an empty value
  // as no header.
  Answer answer{status.toInt(), reply->rawHeader("Content-Type"), reply->readAll()};
  co_return answer;
}

using StatePtr = std::shared_ptr<StudentService::State>;
using Fields = QList<std::pair<QString, QString>>;

// A POST with its form fields, or a GET (path with its query) when there are none.
struct Request {
  QString path;
  std::optional<Fields> form;
};

// The path is taken as Latin-1 text.
Request post(const char* path, Fields fields) { return {QLatin1String(path), std::move(fields)}; }
// The caller builds the query; nothing here encodes it.
Request get(QString pathAndQuery) { return {std::move(pathAndQuery), std::nullopt}; }

QString number(qint64 value) { return QString::number(value); }

void printStatus(const Answer& answer) {
  kit::console() << QStringLiteral("Response status: ") + QString::number(answer.status);
}

// The AppException carries only the operation's fixed message; no part of the answer goes into it.
[[noreturn]] void failWith(const char* message) { throw kit::AppException(QString::fromLatin1(message)); }

// The one road of every operation: send, print the operation's lines once answered, fail with
// `failure` on any status but 200 (when failure is null, read sees every status), read.
template <class Result>
QCoro::Task<Result> exchange(StatePtr state, Request request, const char* failure,
                             std::function<Result(const Answer&)> read,
                             std::function<void(const Answer&)> print = {}) {
  std::optional<QByteArray> body;
  // An empty field list still makes a POST; only a missing list makes a GET.
  if (request.form) body = kit::formEncode(*request.form);
  // Plain concatenation, so a base URL ending in a slash gives a path with two of them.
  const Answer answer = co_await send(state->baseUrl + request.path, std::move(body));
  // Printing comes before the status check, so the status line shows for failed answers too.
  if (print) print(answer);
  // Only logout passes a null failure and judges the status in its own reader.
  if (failure && answer.status != 200) failWith(failure);
  co_return read(answer);
}

// Reads the answer with one of student_answer's readers.
template <class Result>
std::function<Result(const Answer&)> with(Result (*reader)(const QByteArray&, const QByteArray&)) {
  // The lambda keeps the function pointer by value; the reader gets the raw header value and the
  // body, never the status.
  return [reader](const Answer& answer) { return reader(answer.contentType, answer.body); };
}

// For the operations that only look at the status.
void bodyNotRead(const Answer&) {}

// ---- Operations -------------------------------------------------------------------------------
// Each takes the shared state by value so that it never touches a StudentService that is gone.

QCoro::Task<Student> fetchStudent(StatePtr state, qint64 studentId) {
  try {
    // Built outside the co_await: g++ 12 rejects a brace list inside one.
    auto request = exchange<Student>(state, post("/get_student_info.php", {{"student_id", number(studentId)}}),
                                     "Failed to load student info", with(student_answer::readStudentInfoAnswer));
    co_return co_await std::move(request);
  } catch (...) {
    // With status 500 the printed form is "Exception: Failed to load student info", so the caller
    // sees "An error occurred while fetching student info: Exception: Failed to load student
    // info".
    const QString printed = kit::printedForm(std::current_exception());
    kit::console() << QStringLiteral("Error: ") + printed;
    // Every failure, whether transport, format or status, leaves as this one AppException; the
    // original exception is not kept.
    throw kit::AppException(QStringLiteral("An error occurred while fetching student info: ") + printed);
  }
}

// The id is stored only when the source's task succeeds; a failure leaves it empty, so the next
// login asks again.
QCoro::Task<> initDeviceId(StatePtr state) { state->deviceId = co_await state->deviceIdSource(); }

// init: the device id fetch, when the instance has no id yet; its failure fails the sign-in
// before any request is sent.
QCoro::Task<qint64> signIn(StatePtr state, std::optional<QCoro::Task<>> init, QString personalId, QString password) {
  // Awaited before anything is sent, so a failed device id fetch ends the sign-in with no request
  // made.
  if (init) co_await std::move(*init);
  // Without a device id this field is sent as an empty string.
  auto request = exchange<qint64>(state,
                                 post("/login.php", {{"personal_id", personalId},
                                                     {"password", password},
                                                     {"device_id", state->deviceId.value_or(QString())}}),
                                 "Failed to login", with(student_answer::readLoginAnswer));
  const qint64 studentId = co_await std::move(request);

  // This is a second request, and its failures arrive wrapped by fetchStudent.
  const Student student = co_await fetchStudent(state, studentId);
  Json stored = student.toJson();
  stored.erase("password");
  co_await prefs().setString(QStringLiteral("student_data"), toQString(stored.dump()));
  // The result is the fetched record's id, not the one read from the login answer.
  co_return student.studentId;
}

QCoro::Task<> signOut(StatePtr state, QString personalId) {
  kit::console() << QStringLiteral("Attempting to log out with personal_id: ") + personalId;
  try {
    // Every status reaches the reader: a status but 200 has lines and a message of its own.
    auto request = exchange<void>(state, post("/logout.php", {{"personal_id", personalId}}), nullptr, [](const Answer& answer) {
      if (answer.status == 200) {
        const auto [success, message] = student_answer::readLogoutAnswer(answer.contentType, answer.body);
        if (success) {
          kit::console() << QStringLiteral("Logout successful");
          return;
        }
        // A missing message prints as "null" and leads to an AppException with no message.
        kit::console() << QStringLiteral("Logout failed: ") + message.value_or(QStringLiteral("null"));
        if (message) throw kit::AppException(*message);
        throw kit::AppException();
      }
      // For status 500 this prints "Server error: 500" and throws "Failed to logout with status
      // code: 500". The catch below wraps that as "Failed to logout: Exception: Failed to logout
      // with status code: 500".
      kit::console() << QStringLiteral("Server error: ") + QString::number(answer.status);
      throw kit::AppException(QStringLiteral("Failed to logout with status code: ") + QString::number(answer.status));
    });
    co_await std::move(request);
  } catch (...) {
    const QString printed = kit::printedForm(std::current_exception());
    kit::console() << QStringLiteral("Logout error: ") + printed;
    // This also wraps the AppExceptions the reader above throws on purpose.
    throw kit::AppException(QStringLiteral("Failed to logout: ") + printed);
  }
}

QCoro::Task<> sendToken(StatePtr state, qint64 studentId) {
  // Sends the kTokenMarker setting as the token; only a status of 200 counts, and the body is not
  // read.
  return exchange<void>(state,
                        post("/save_token.php", {{"student_id", number(studentId)},
                                                 {"token", QString::fromUtf8(brenvale::settings::kTokenMarker)}}),
                        "Failed to save token", bodyNotRead);
}

QCoro::Task<QList<Lesson>> lessonsFor(StatePtr state, QString subject, qint64 classId) {
  // Prints the subject and the class id before the status line.
  return exchange<QList<Lesson>>(state,
                                 post("/get_lessons_for_subject_and_class.php",
                                      {{"subject", subject}, {"class_id", number(classId)}}),
                                 "Failed to load lessons", with(student_answer::readLessonsAnswer),
                                 [subject, classId](const Answer& answer) {
                                   kit::console() << subject;
                                   kit::console() << number(classId);
                                   printStatus(answer);
                                 });
}

// Only the status counts, and it is printed before the check.
QCoro::Task<> markRead(StatePtr state, qint64 messageId) {
  return exchange<void>(state, post("/mark_message_as_read.php", {{"message_id", number(messageId)}}),
                        "Failed to mark message as read", bodyNotRead, printStatus);
}

// Shares its failure message with subjects but uses another endpoint and reader; this one also
// prints the status.
QCoro::Task<QList<Subject>> subjectsForClass(StatePtr state, qint64 classId) {
  return exchange<QList<Subject>>(state, post("/get_class_subjects.php", {{"class_id", number(classId)}}),
                                  "Failed to load subjects", with(student_answer::readSubjectsForClassAnswer),
                                  printStatus);
}

QCoro::Task<QList<ClassModel>> classes(StatePtr state) {
  return exchange<QList<ClassModel>>(state, get(QStringLiteral("/get_classes.php")), "Failed to load classes",
                                     with(student_answer::readClassesAnswer));
}

QCoro::Task<QList<MessagePtr>> messages(StatePtr state, qint64 studentId) {
  // A GET with the id in its query: for id 42 the path is "/fetch_messages.php?student_id=42".
  return exchange<QList<MessagePtr>>(state, get(QStringLiteral("/fetch_messages.php?student_id=") + number(studentId)),
                                     "Failed to load messages", with(student_answer::readMessagesAnswer),
                                     printStatus);
}

QCoro::Task<qint64> notificationCount(StatePtr state, qint64 studentId) {
  // For id 42 the path is "/new_notifications_count.php?student_id=42&count=true".
  return exchange<qint64>(state,
                          get(QStringLiteral("/new_notifications_count.php?student_id=") + number(studentId) +
                              QStringLiteral("&count=true")),
                          "Failed to load notification count", with(student_answer::readNotificationCountAnswer));
}

QCoro::Task<QList<Subject>> subjects(StatePtr state, qint64 classId) {
  return exchange<QList<Subject>>(state, post("/get_subjects.php", {{"class_id", number(classId)}}),
                                  "Failed to load subjects", with(student_answer::readSubjectsAnswer));
}

QCoro::Task<ClassModel> classInfo(StatePtr state, qint64 classId) {
  return exchange<ClassModel>(state, post("/get_class_info.php", {{"class_id", number(classId)}}),
                              "Failed to load class info", with(student_answer::readClassInfoAnswer));
}

// A new DeviceInfoService for each ask, living only until its id arrives.
QCoro::Task<QString> askDeviceInfo() {
  DeviceInfoService service;
  co_return co_await service.getDeviceId();
}

}  // namespace

// ---- StudentService -------------------------------------------------------------------------------

StudentService::StudentService() : StudentService(DeviceIdSource{}) {}

// An empty source, which the default constructor passes, falls back to askDeviceInfo; deviceId
// starts empty and baseUrl is fixed at construction.
StudentService::StudentService(DeviceIdSource deviceIdSource)
    : m_state(
          std::make_shared<State>(State{configuredBaseUrl(), std::nullopt,
                                        deviceIdSource ? std::move(deviceIdSource) : DeviceIdSource(askDeviceInfo)})) {}

QString StudentService::configuredBaseUrl() {
  // An empty variable counts as unset.
  const QString fromEnvironment = qEnvironmentVariable("BRENVALE_BASE_URL");
  return fromEnvironment.isEmpty() ? QString::fromUtf8(brenvale::settings::kBaseUrl) : fromEnvironment;
}

QString StudentService::baseUrl() const { return m_state->baseUrl; }

std::optional<QString> StudentService::deviceId() const { return m_state->deviceId; }

QCoro::Task<> StudentService::_initDeviceId() { return initDeviceId(m_state); }

QCoro::Task<qint64> StudentService::login(QString personalId, QString password) {
  std::optional<QCoro::Task<>> init;
  // Only the first login of an instance, or one after a failed fetch, asks for the device id.
  if (!m_state->deviceId) init.emplace(_initDeviceId());
  return signIn(m_state, std::move(init), std::move(personalId), std::move(password));
}

// Each method hands its own copy of m_state to the operation, which keeps State alive until the
// operation ends.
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
