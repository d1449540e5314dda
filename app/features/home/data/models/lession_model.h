// One lesson of a subject.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <nlohmann/json.hpp>

#include "json_fields.h"
#include <optional>

class Lesson {
  Q_GADGET
  Q_PROPERTY(qint64 lessonId MEMBER lessonId CONSTANT)
  Q_PROPERTY(qint64 subjectId MEMBER subjectId CONSTANT)
  Q_PROPERTY(QString title MEMBER title CONSTANT)
  Q_PROPERTY(QString teacher MEMBER teacher CONSTANT)
  Q_PROPERTY(QString time MEMBER time CONSTANT)
  Q_PROPERTY(QString lessonDate MEMBER lessonDate CONSTANT)
  Q_PROPERTY(QString videoUrl MEMBER videoUrl CONSTANT)
  Q_PROPERTY(QString description MEMBER description CONSTANT)
  // Null when the lesson has none.
  Q_PROPERTY(QVariant thumbnail READ thumbnailValue CONSTANT)
  Q_PROPERTY(QVariant videoDuration READ videoDurationValue CONSTANT)

public:
  // Zero ids and empty texts; Qt needs it to carry the record in a QVariant.
  Lesson() = default;
  Lesson(qint64 lessonId, qint64 subjectId, QString title, QString teacher, QString time, QString lessonDate,
         QString videoUrl, QString description, std::optional<QString> thumbnail, std::optional<QString> videoDuration);

  // Throws kit::TypeError when a member breaks its reading rule.
  [[nodiscard]] static Lesson fromJson(const nlohmann::ordered_json& object);
  // The members fromJson reads, in table order, and the record from their values.
  static constexpr json_fields::MemberNames<10> kMembers{"lesson_id", "subject_id", "title", "teacher", "time", "lesson_date", "video_url", "description", "thumbnail", "video_duration"};
  [[nodiscard]] static Lesson fromFields(const json_fields::Fields<10>& fields);
  // Ten members in table order; "thumbnail" and "video_duration" are null when absent.
  [[nodiscard]] nlohmann::ordered_json toJson() const;

  qint64 lessonId = 0;
  qint64 subjectId = 0;
  QString title;
  QString teacher;
  QString time;
  QString lessonDate;
  QString videoUrl;
  QString description;
  std::optional<QString> thumbnail;
  std::optional<QString> videoDuration;

private:
  [[nodiscard]] QVariant thumbnailValue() const { return thumbnail ? QVariant(*thumbnail) : QVariant(); }
  [[nodiscard]] QVariant videoDurationValue() const { return videoDuration ? QVariant(*videoDuration) : QVariant(); }
};
