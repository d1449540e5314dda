/*
 * Converts one subject record to and from JSON. fromJson checks for an object and collects
 * subject_id, subject_name and icon, fromFields requires an integer and two texts, and toJson
 * writes the same three names.
 */
#include "subject_model.h"

#include "json_fields.h"

using namespace json_fields;

Subject::Subject(qint64 subjectId, QString subjectName, QString icon)
    : subjectId(subjectId), subjectName(std::move(subjectName)), icon(std::move(icon)) {}

Subject Subject::fromJson(const Json& object) {
  // A non-object answer throws naming "Subject" before any member is read.
  requireObject(object, "Subject");
  return fromFields(fieldsOf(object, kMembers));
}

Subject Subject::fromFields(const Fields<3>& f) {
  static constexpr const char* kRecord = "Subject";
  const auto& n = kMembers;
  // Braces: members are read in table order, so the first broken one is reported.
  return Subject{requiredInt(f[0], kRecord, n[0]), requiredText(f[1], kRecord, n[1]), requiredText(f[2], kRecord, n[2])};
}

Json Subject::toJson() const {
  Json json = Json::object();
  json["subject_id"] = subjectId;
  json["subject_name"] = toUtf8(subjectName);
  json["icon"] = toUtf8(icon);
  return json;
}
