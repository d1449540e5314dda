#include "classes_model.h"

#include "json_fields.h"

using namespace json_fields;

ClassModel::ClassModel(qint64 classId, QString className, QString icon)
    : classId(classId), className(std::move(className)), icon(std::move(icon)) {}

ClassModel ClassModel::fromJson(const Json& object) {
  static constexpr const char* kRecord = "ClassModel";
  requireObject(object, kRecord);
  // Braces: members are read in table order, so the first broken one is reported.
  return ClassModel{requiredInt(object, kRecord, "class_id"), requiredText(object, kRecord, "class_name"),
                    requiredText(object, kRecord, "icon")};
}

Json ClassModel::toJson() const {
  Json json = Json::object();
  json["class_id"] = classId;
  json["class_name"] = toUtf8(className);
  json["icon"] = toUtf8(icon);
  return json;
}
