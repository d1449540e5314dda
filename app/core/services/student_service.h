// The client of the school back-end: one asynchronous operation per endpoint. Every request goes
// over a connection of its own that is closed when the request has ended.
//
// Failures: kit::AppException ("Exception: <message>"), kit::TransportError, kit::FormatError
// (text decoding, JSON format) and kit::TypeError. getStudentInfo and logout wrap every failure
// in an AppException of their own; the others pass failures on unchanged.
#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

// Answers are read by the plain functions of student_answer (decodeText, readJson, readLessons,
// readMessages and one reader per endpoint); form bodies are encoded by kit/form_codec.h.
#include "student_answer.h"

#include "features/home/data/models/classes_model.h"
#include "features/home/data/models/lession_model.h"
#include "features/home/data/models/message_model.h"
#include "features/home/data/models/student_model.h"
#include "features/home/data/models/subject_model.h"

class StudentService {
public:
  // Where the device id comes from; the default asks a new DeviceInfoService each time.
  using DeviceIdSource = std::function<QCoro::Task<QString>()>;

  // Uses configuredBaseUrl().
  StudentService();
  explicit StudentService(DeviceIdSource deviceIdSource);
  // Instances share nothing, so none is copied.
  StudentService(const StudentService&) = delete;
  StudentService& operator=(const StudentService&) = delete;
  StudentService(StudentService&&) = default;
  StudentService& operator=(StudentService&&) = default;

  // The build setting, or $BRENVALE_BASE_URL when set (development and tests).
  [[nodiscard]] static QString configuredBaseUrl();

  [[nodiscard]] QString baseUrl() const;
  // No value until the first login whose device id fetch succeeded.
  [[nodiscard]] std::optional<QString> deviceId() const;

  // The student id; also stores the student without "password" under "student_data".
  QCoro::Task<qint64> login(QString personalId, QString password);
  QCoro::Task<Student> getStudentInfo(qint64 studentId);
  QCoro::Task<> saveToken(qint64 studentId);
  QCoro::Task<QList<Lesson>> getLessonsForSubjectAndClass(QString subject, qint64 classId);
  QCoro::Task<> logout(QString personalId);
  QCoro::Task<> markMessageAsRead(qint64 messageId);
  QCoro::Task<QList<Subject>> getSubjectsForClass(qint64 classId);
  QCoro::Task<QList<ClassModel>> getClasses();
  QCoro::Task<QList<MessagePtr>> fetchMessages(qint64 studentId);
  QCoro::Task<qint64> fetchNewNotificationCount(qint64 studentId);
  QCoro::Task<QList<Subject>> getSubjects(qint64 classId);
  QCoro::Task<ClassModel> getClassInfo(qint64 classId);

  // Operations keep this alive while they run, so an instance may go before its requests end.
  struct State;

private:
  QCoro::Task<> _initDeviceId();

  std::shared_ptr<State> m_state;
};
