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
using json_fields::toQString;

struct StudentService::State {
  QString baseUrl;
  std::optional<QString> deviceId;
  DeviceIdSource deviceIdSource;
};

namespace {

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

QString number(qint64 value) { return QString::number(value); }

void printStatus(const Answer& answer) {
  kit::console() << QStringLiteral("Response status: ") + QString::number(answer.status);
}

[[noreturn]] void failWith(const char* message) { throw kit::AppException(QString::fromLatin1(message)); }

// ---- Operations -------------------------------------------------------------------------------
// Each takes the shared state by value so that it never touches a StudentService that is gone.

using StatePtr = std::shared_ptr<StudentService::State>;

QCoro::Task<Student> fetchStudent(StatePtr state, qint64 studentId) {
  try {
    // Built outside the co_await: g++ 12 rejects a brace list inside one.
    auto request = post(*state, "/get_student_info.php", {{QStringLiteral("student_id"), number(studentId)}});
    const Answer answer = co_await std::move(request);
    if (answer.status != 200) failWith("Failed to load student info");
    co_return student_answer::readStudentInfoAnswer(answer.contentType, answer.body);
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
  const qint64 studentId = student_answer::readLoginAnswer(answer.contentType, answer.body);

  const Student student = co_await fetchStudent(state, studentId);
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
      const auto [success, message] = student_answer::readLogoutAnswer(answer.contentType, answer.body);
      if (success) {
        kit::console() << QStringLiteral("Logout successful");
        co_return;
      }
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
  co_return student_answer::readLessonsAnswer(answer.contentType, answer.body);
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
  co_return student_answer::readSubjectsForClassAnswer(answer.contentType, answer.body);
}

QCoro::Task<QList<ClassModel>> classes(StatePtr state) {
  const Answer answer = co_await get(*state, QStringLiteral("/get_classes.php"));
  if (answer.status != 200) failWith("Failed to load classes");
  co_return student_answer::readClassesAnswer(answer.contentType, answer.body);
}

QCoro::Task<QList<MessagePtr>> messages(StatePtr state, qint64 studentId) {
  const Answer answer = co_await get(*state, QStringLiteral("/fetch_messages.php?student_id=") + number(studentId));
  printStatus(answer);
  if (answer.status != 200) failWith("Failed to load messages");
  co_return student_answer::readMessagesAnswer(answer.contentType, answer.body);
}

QCoro::Task<qint64> notificationCount(StatePtr state, qint64 studentId) {
  const Answer answer = co_await get(*state, QStringLiteral("/new_notifications_count.php?student_id=") +
                                                 number(studentId) + QStringLiteral("&count=true"));
  if (answer.status != 200) failWith("Failed to load notification count");
  co_return student_answer::readNotificationCountAnswer(answer.contentType, answer.body);
}

QCoro::Task<QList<Subject>> subjects(StatePtr state, qint64 classId) {
  auto request = post(*state, "/get_subjects.php", {{QStringLiteral("class_id"), number(classId)}});
  const Answer answer = co_await std::move(request);
  if (answer.status != 200) failWith("Failed to load subjects");
  co_return student_answer::readSubjectsAnswer(answer.contentType, answer.body);
}

QCoro::Task<ClassModel> classInfo(StatePtr state, qint64 classId) {
  auto request = post(*state, "/get_class_info.php", {{QStringLiteral("class_id"), number(classId)}});
  const Answer answer = co_await std::move(request);
  if (answer.status != 200) failWith("Failed to load class info");
  co_return student_answer::readClassInfoAnswer(answer.contentType, answer.body);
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
