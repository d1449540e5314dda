// What the lessons tests share: lesson records as the back-end sends them and the lesson path.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include "home_fixture.h"

namespace lessons_test {

// The path the scripted server answers with lessonsJson's output. Tests also count requests to it
// to tell whether the page asked again.
inline constexpr auto kLessonsPath = "/get_lessons_for_subject_and_class.php";

// One lesson as the tests describe it. lessonsJson adds subject_id 2, a fixed time, and a date and
// video address built from id.
struct LessonSpec {
  int id;
  QString title;
  std::optional<QString> thumbnail;  // absent: no "thumbnail" member
  std::optional<QString> duration;   // absent: "video_duration" null
  QString teacher = QStringLiteral("Dr. Hannah Weiss");
  QString description = QStringLiteral("Newton's three laws with everyday examples.");
};

// Escapes backslashes before quotes so that the backslash added before a quote is not doubled. For
// example, a"b becomes "a\"b". No other character is escaped.
inline QString quoted(const QString& text) {
  QString escaped = text;
  escaped.replace('\\', "\\\\").replace('"', "\\\"");
  return '"' + escaped + '"';
}

inline QByteArray lessonsJson(const QList<LessonSpec>& lessons) {
  QStringList items;
  for (const LessonSpec& l : lessons) {
    // arg(l.id) fills every %1, the date and video path included, so the second arg call sees only
    // %2 to %5. A missing duration becomes a JSON null.
    QString item = QStringLiteral(R"({"lesson_id":%1,"subject_id":2,"title":%2,"teacher":%3,"time":"08:00 - 08:45",)"
                                  R"("lesson_date":"2026-09-0%1","video_url":"https://127.0.0.1:9/videos/%1.mp4",)"
                                  R"("description":%4,"video_duration":%5)")
                       .arg(l.id)
                       .arg(quoted(l.title), quoted(l.teacher), quoted(l.description),
                            l.duration ? quoted(*l.duration) : QStringLiteral("null"));
    // A missing thumbnail leaves out the member altogether, unlike a missing duration, which is
    // written as null.
    if (l.thumbnail) item += QStringLiteral(R"(,"thumbnail":%1)").arg(quoted(*l.thumbnail));
    items << item + '}';
  }
  // An empty list gives "[]".
  return ('[' + items.join(',') + ']').toUtf8();
}

// Three lessons: the second has no picture, the third no length.
inline QList<LessonSpec> threeLessons(const QString& pictureBase) {
  return {{1, QStringLiteral("Forces and motion"), pictureBase + "/thumbs/1.png", QStringLiteral("00:03")},
          {2, QStringLiteral("Energy and work"), std::nullopt, QStringLiteral("12:30")},
          {3, QStringLiteral("Waves"), pictureBase + "/thumbs/3.png", std::nullopt}};
}

}  // namespace lessons_test
