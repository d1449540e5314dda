// The readable seed file: the school's first records and the media they point at. Loaded and
// checked completely before anything is written, so a bad file never leaves half a database.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace backend {

struct SeedClass {
  qint64 classId = 0;
  QString className;
  QString icon;  // media path
};

struct SeedStudent {
  qint64 studentId = 0;
  QString name;
  QString email;
  QString personalId;
  QString password;  // demo credential; only its hash reaches the database
  qint64 classId = 0;
};

struct SeedSubject {
  qint64 subjectId = 0;
  qint64 classId = 0;
  QString subjectName;
  QString icon;
};

struct SeedLesson {
  qint64 lessonId = 0;
  qint64 subjectId = 0;
  QString title;
  QString teacher;
  QString time;
  QString lessonDate;
  QString video;  // media path
  QString description;
  std::optional<QString> thumbnail;
  std::optional<QString> videoDuration;
};

struct SeedMessage {
  qint64 id = 0;
  qint64 studentId = 0;
  QString title;
  QString body;
  std::optional<QString> image;
  bool isRead = false;
  QString createdAt;
};

// A PNG made with ImageMagick: a vertical gradient with an optional short label.
struct SeedPicture {
  QString file;
  int width = 0;
  int height = 0;
  QString fromColour;
  QString toColour;
  QString label;
};

// An H.264 clip made with ffmpeg from one of its test patterns.
struct SeedVideo {
  QString file;
  QString pattern;
  int seconds = 0;
};

struct Seed {
  QList<SeedClass> classes;
  QList<SeedStudent> students;
  QList<SeedSubject> subjects;
  QList<SeedLesson> lessons;
  QList<SeedMessage> messages;
  QList<SeedPicture> pictures;
  QList<SeedVideo> videos;
};

// Reads and checks the seed file; on failure returns no value and describes the first problem.
std::optional<Seed> loadSeed(const QString& path, QString* error);

// A media path: relative segments of letters, digits, '-', '_' and '.', no "." or ".." segment.
bool isSafeMediaPath(const QString& path);

}  // namespace backend
