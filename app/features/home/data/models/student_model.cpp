/*
 * Converts the student record to and from JSON. fromJson checks for an object and collects the
 * seven tabled members. fromFields requires integers for student_id and class_id and texts for
 * name, email, password and personal_id, and lets device_id be missing or null. toJson writes all
 * seven names back.
 */
#include "student_model.h"

#include "json_fields.h"

using namespace json_fields;

Student::Student(qint64 studentId, QString name, QString email, QString password, QString personalId, qint64 classId,
                 QString deviceId)
    : studentId(studentId),
      name(std::move(name)),
      email(std::move(email)),
      password(std::move(password)),
      personalId(std::move(personalId)),
      classId(classId),
      deviceId(std::move(deviceId)) {}

Student Student::fromJson(const Json& object) {
  requireObject(object, "Student");
  return fromFields(fieldsOf(object, kMembers));
}

Student Student::fromFields(const Fields<7>& f) {
  static constexpr const char* kRecord = "Student";
  const auto& n = kMembers;
  // Braces: members are read in table order, so the first broken one is reported.
  return Student{requiredInt(f[0], kRecord, n[0]),  requiredText(f[1], kRecord, n[1]), requiredText(f[2], kRecord, n[2]),
                 requiredText(f[3], kRecord, n[3]), requiredText(f[4], kRecord, n[4]), requiredInt(f[5], kRecord, n[5]),
                 textOrEmpty(f[6], kRecord, n[6])};
}

Json Student::toJson() const {
  Json json = Json::object();
  json["student_id"] = studentId;
  json["name"] = toUtf8(name);
  json["email"] = toUtf8(email);
  // The password is written back here even though no Q_PROPERTY exposes it to QML.
  json["password"] = toUtf8(password);
  json["personal_id"] = toUtf8(personalId);
  json["class_id"] = classId;
  // A device id that was missing or null was stored empty, so it is written back as "" rather than
  // null.
  json["device_id"] = toUtf8(deviceId);
  return json;
}
