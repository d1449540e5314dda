#include "subject_model.h"

#include "json_fields.h"

using namespace json_fields;

Subject::Subject(qint64 subjectId, QString subjectName, QString icon)
    : subjectId(subjectId), subjectName(std::move(subjectName)), icon(std::move(icon)) {}

Subject Subject::fromJson(const Json& object) {
  static constexpr const char* kRecord = "Subject";
  requireObject(object, kRecord);
  // Braces: members are read in table order, so the first broken one is reported.
  return Subject{requiredInt(object, kRecord, "subject_id"), requiredText(object, kRecord, "subject_name"),
                 requiredText(object, kRecord, "icon")};
}

Json Subject::toJson() const {
  Json json = Json::object();
  json["subject_id"] = subjectId;
  json["subject_name"] = toUtf8(subjectName);
  json["icon"] = toUtf8(icon);
  return json;
}
