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
  static constexpr const char* kRecord = "Student";
  requireObject(object, kRecord);
  // Braces: members are read in table order, so the first broken one is reported.
  return Student{requiredInt(object, kRecord, "student_id"),   requiredText(object, kRecord, "name"),
                 requiredText(object, kRecord, "email"),       requiredText(object, kRecord, "password"),
                 requiredText(object, kRecord, "personal_id"), requiredInt(object, kRecord, "class_id"),
                 textOrEmpty(object, kRecord, "device_id")};
}

Json Student::toJson() const {
  Json json = Json::object();
  json["student_id"] = studentId;
  json["name"] = toUtf8(name);
  json["email"] = toUtf8(email);
  json["password"] = toUtf8(password);
  json["personal_id"] = toUtf8(personalId);
  json["class_id"] = classId;
  json["device_id"] = toUtf8(deviceId);
  return json;
}
