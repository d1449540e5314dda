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
  static constexpr const char* kRecord = "Lesson";
  requireObject(object, kRecord);
  // Braces: members are read in table order, so the first broken one is reported.
  return Lesson{requiredInt(object, kRecord, "lesson_id"),  requiredInt(object, kRecord, "subject_id"),
                requiredText(object, kRecord, "title"),     requiredText(object, kRecord, "teacher"),
                requiredText(object, kRecord, "time"),      requiredText(object, kRecord, "lesson_date"),
                requiredText(object, kRecord, "video_url"), requiredText(object, kRecord, "description"),
                optionalText(object, kRecord, "thumbnail"), optionalText(object, kRecord, "video_duration")};
}

namespace {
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
  json["thumbnail"] = optionalJson(thumbnail);
  json["video_duration"] = optionalJson(videoDuration);
  return json;
}
