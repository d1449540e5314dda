/*
 * Reads and writes one class record as JSON. fromJson checks for an object and gathers the three
 * tabled members into Fields, fromFields applies each member's rule, and toJson writes the same
 * three names back.
 */
#include "classes_model.h"

#include "json_fields.h"

using namespace json_fields;

ClassModel::ClassModel(qint64 classId, QString className, QString icon)
    : classId(classId), className(std::move(className)), icon(std::move(icon)) {}

ClassModel ClassModel::fromJson(const Json& object) {
  // A non-object is reported as "ClassModel" with its kind, before any member is looked at.
  requireObject(object, "ClassModel");
  return fromFields(fieldsOf(object, kMembers));
}

ClassModel ClassModel::fromFields(const Fields<3>& f) {
  static constexpr const char* kRecord = "ClassModel";
  const auto& n = kMembers;
  // Braces: members are read in table order, so the first broken one is reported.
  return ClassModel{requiredInt(f[0], kRecord, n[0]), requiredText(f[1], kRecord, n[1]),
                    requiredText(f[2], kRecord, n[2])};
}

Json ClassModel::toJson() const {
  Json json = Json::object();
  json["class_id"] = classId;
  json["class_name"] = toUtf8(className);
  json["icon"] = toUtf8(icon);
  return json;
}
