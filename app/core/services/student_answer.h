// How the back-end client reads its answers: plain functions from an answer's Content-Type
// header value and body bytes to its result, so that tests, benchmarks and fuzz targets read
// answers exactly as the client does. Each is what its operation does once the status is 200.
//
// Failures: kit::AppException with the operation's message, kit::FormatError (text decoding,
// JSON format) and kit::TypeError. No failure's printed form quotes the answer, except where an
// AppException's message is, by design, the answer's "message" or "error" member.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "features/home/data/models/classes_model.h"
#include "features/home/data/models/lession_model.h"
#include "features/home/data/models/message_model.h"
#include "features/home/data/models/student_model.h"
#include "features/home/data/models/subject_model.h"

namespace student_answer {

using Json = nlohmann::ordered_json;

// The body decoded by the charset of the Content-Type header value (empty: no header).
// Throws kit::FormatError on bytes that do not decode.
[[nodiscard]] QString decodeText(const QByteArray& contentType, const QByteArray& body);
// Throws kit::FormatError when the text is not JSON or nests deeper than kit::kMaxJsonDepth.
[[nodiscard]] Json readJson(const QString& text);

// The answers of getLessonsForSubjectAndClass and fetchMessages, already read as JSON.
[[nodiscard]] QList<Lesson> readLessons(const Json& answer);
[[nodiscard]] QList<MessagePtr> readMessages(const Json& answer);

// ---- One reader per endpoint whose answer is read -------------------------------------------
// The list answers are read straight from the body's bytes with simdjson when it takes them; any
// other answer, and any text simdjson does not take, through decodeText, readJson and fromJson.
// Both roads give the same records and the same failures.

// login: the id of the student to fetch next. A refusal throws AppException with its "message".
[[nodiscard]] qint64 readLoginAnswer(const QByteArray& contentType, const QByteArray& body);
// getStudentInfo, before its wrapping of failures.
[[nodiscard]] Student readStudentInfoAnswer(const QByteArray& contentType, const QByteArray& body);

struct LogoutAnswer {
  bool success = false;
  std::optional<QString> message;  // when not successful: "message", absent when missing or null
};
[[nodiscard]] LogoutAnswer readLogoutAnswer(const QByteArray& contentType, const QByteArray& body);

[[nodiscard]] QList<Lesson> readLessonsAnswer(const QByteArray& contentType, const QByteArray& body);
[[nodiscard]] QList<Subject> readSubjectsForClassAnswer(const QByteArray& contentType, const QByteArray& body);
[[nodiscard]] QList<ClassModel> readClassesAnswer(const QByteArray& contentType, const QByteArray& body);
[[nodiscard]] QList<MessagePtr> readMessagesAnswer(const QByteArray& contentType, const QByteArray& body);
[[nodiscard]] qint64 readNotificationCountAnswer(const QByteArray& contentType, const QByteArray& body);
[[nodiscard]] QList<Subject> readSubjectsAnswer(const QByteArray& contentType, const QByteArray& body);
[[nodiscard]] ClassModel readClassInfoAnswer(const QByteArray& contentType, const QByteArray& body);

}  // namespace student_answer
