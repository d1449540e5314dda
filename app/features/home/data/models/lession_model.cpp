/*
 * Converts a lesson between nlohmann JSON and the Lesson record. fromJson checks for an object and
 * picks the ten tabled members into Fields. fromFields requires integers for the two ids and texts
 * for the next six, and lets thumbnail and video_duration be absent. toJson writes the same ten
 * names, with null for an absent optional.
 */
#include "lession_model.h"

#include "json_fields.h"

using namespace json_fields;

Lesson::Lesson(qint64 lessonId, qint64 subjectId, QString title, QString teacher, QString time, QString lessonDate,
               QString videoUrl, QString description, std::optional<QString> thumbnail,
               std::optional<QString> videoDuration)
    : lessonId(lessonId),
      subjectId(subjectId),
      title(std::move(title)),
      teacher(std::move(teacher)),
      time(std::move(time)),
      lessonDate(std::move(lessonDate)),
      videoUrl(std::move(videoUrl)),
      description(std::move(description)),
      thumbnail(std::move(thumbnail)),
      videoDuration(std::move(videoDuration)) {}

Lesson Lesson::fromJson(const Json& object) {
  requireObject(object, "Lesson");
  return fromFields(fieldsOf(object, kMembers));
}

Lesson Lesson::fromFields(const Fields<10>& f) {
  static constexpr const char* kRecord = "Lesson";
  const auto& n = kMembers;
  // Braces: members are read in table order, so the first broken one is reported.
  return Lesson{requiredInt(f[0], kRecord, n[0]),  requiredInt(f[1], kRecord, n[1]),  requiredText(f[2], kRecord, n[2]),
                requiredText(f[3], kRecord, n[3]), requiredText(f[4], kRecord, n[4]), requiredText(f[5], kRecord, n[5]),
                requiredText(f[6], kRecord, n[6]), requiredText(f[7], kRecord, n[7]), optionalText(f[8], kRecord, n[8]),
                optionalText(f[9], kRecord, n[9])};
}

namespace {
// Absent optionals become JSON null rather than a dropped key, so toJson always writes all ten
// members; an empty text stays "" and is not turned into null.
Json optionalJson(const std::optional<QString>& text) { return text ? Json(toUtf8(*text)) : Json(nullptr); }
}  // namespace

Json Lesson::toJson() const {
  Json json = Json::object();
  json["lesson_id"] = lessonId;
  json["subject_id"] = subjectId;
  json["title"] = toUtf8(title);
  json["teacher"] = toUtf8(teacher);
  json["time"] = toUtf8(time);
  json["lesson_date"] = toUtf8(lessonDate);
  json["video_url"] = toUtf8(videoUrl);
  json["description"] = toUtf8(description);
  // For example, a lesson with no thumbnail writes "thumbnail": null, which optionalText reads
  // back as no value.
  json["thumbnail"] = optionalJson(thumbnail);
  json["video_duration"] = optionalJson(videoDuration);
  return json;
}
