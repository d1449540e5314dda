/*
 * Turns the seed JSON file into a Seed, checking every record before returning it. loadSeed reads
 * and parses the file and hands the root object to readSeed. readSeed works through the sections
 * in a fixed order: pictures and videos first, which fill the set of listed media paths, then
 * classes, students, subjects, lessons and messages. Each section can only refer to ids from
 * sections read before it. Any problem is thrown as SeedProblem by an Entry accessor or a require
 * helper, and loadSeed turns it into the error text.
 */
#include "seed.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <stdexcept>

namespace backend {

namespace {

// Carries the error text from any depth of readSeed up to loadSeed, which is where it is caught.
struct SeedProblem : std::runtime_error {
  explicit SeedProblem(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// One object of the file, with the place it came from for error texts.
class Entry {
public:
  Entry(QJsonObject object, QString where) : m_object(std::move(object)), m_where(std::move(where)) {}

  // A missing key reads as undefined, so it fails the same way as a value of the wrong type.
  QString text(const char* key) const {
    const QJsonValue value = m_object.value(QLatin1String(key));
    if (!value.isString()) fail(key, "expected a text");
    return value.toString();
  }
  // Only an absent or null value gives no value; a number or other non-text value still fails
  // through text().
  std::optional<QString> optionalText(const char* key) const {
    const QJsonValue value = m_object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    return text(key);
  }
  // The value must be a JSON number equal to its integer conversion: 3 or 3.0 passes, while 2.5
  // differs from its toInteger() result and fails.
  qint64 integer(const char* key) const {
    const QJsonValue value = m_object.value(QLatin1String(key));
    const double number = value.toDouble();
    if (!value.isDouble() || number != static_cast<double>(value.toInteger())) fail(key, "expected an integer");
    return value.toInteger();
  }
  bool boolean(const char* key) const {
    const QJsonValue value = m_object.value(QLatin1String(key));
    if (!value.isBool()) fail(key, "expected true or false");
    return value.toBool();
  }
  // The value must first be text, and then also a path accepted by isSafeMediaPath.
  QString mediaPath(const char* key) const {
    const QString path = text(key);
    if (!isSafeMediaPath(path)) fail(key, "not a plain relative media path");
    return path;
  }
  // An absent or null value is allowed, but any value that is present must be a safe media path.
  std::optional<QString> optionalMediaPath(const char* key) const {
    if (!optionalText(key)) return std::nullopt;
    return mediaPath(key);
  }
  // Builds the message from the entry's place and the key, for example "lessons[2].video: not a
  // plain relative media path".
  [[noreturn]] void fail(const char* key, const char* problem) const {
    throw SeedProblem(QStringLiteral("%1.%2: %3").arg(m_where, QLatin1String(key), QLatin1String(problem)));
  }

private:
  QJsonObject m_object;
  QString m_where;
};

// Fails when the key is missing or is not an array. Each item must be an object and is labelled
// key[i], so errors point at the exact element.
QList<Entry> entries(const QJsonObject& root, const char* key) {
  const QJsonValue value = root.value(QLatin1String(key));
  if (!value.isArray()) throw SeedProblem(QStringLiteral("%1: expected a list").arg(QLatin1String(key)));
  QList<Entry> list;
  const QJsonArray array = value.toArray();
  for (qsizetype i = 0; i < array.size(); ++i) {
    const QString where = QStringLiteral("%1[%2]").arg(QLatin1String(key)).arg(i);
    if (!array[i].isObject()) throw SeedProblem(where + QStringLiteral(": expected an object"));
    list.append(Entry(array[i].toObject(), where));
  }
  return list;
}

// Records the id as seen, so a second use of the same id in the same section fails.
void requireUnique(QSet<qint64>& seen, qint64 id, const char* what) {
  if (seen.contains(id)) throw SeedProblem(QStringLiteral("duplicate %1 %2").arg(QLatin1String(what)).arg(id));
  seen.insert(id);
}

// Only ids from sections read earlier are in the set, so a forward reference fails as well.
void requireKnown(const QSet<qint64>& known, qint64 id, const char* what) {
  if (!known.contains(id)) throw SeedProblem(QStringLiteral("unknown %1 %2").arg(QLatin1String(what)).arg(id));
}

// Only files listed under media are generated, so a path that is not listed would point at
// nothing.
void requireMedia(const QSet<QString>& media, const QString& path) {
  if (!media.contains(path)) throw SeedProblem(QStringLiteral("media file %1 is not listed under media").arg(path));
}

Seed readSeed(const QJsonObject& root) {
  Seed seed;
  QSet<QString> media;
  static const QRegularExpression colour(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
  // Labels go to ImageMagick's -annotate, where '%', '@' and '\' have meanings of their own.
  static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9 .:-]{0,24}$"));
  static const QRegularExpression pattern(QStringLiteral("^(testsrc|testsrc2|smptebars|rgbtestsrc)$"));

  // A missing "media" object becomes an empty object, so the error is reported as "pictures:
  // expected a list".
  const QJsonObject mediaRoot = root.value(QLatin1String("media")).toObject();
  for (const Entry& e : entries(mediaRoot, "pictures")) {
    SeedPicture p{e.mediaPath("file"), int(e.integer("width")), int(e.integer("height")), e.text("from"),
                  e.text("to"), e.text("label")};
    if (!p.file.endsWith(QLatin1String(".png"))) e.fail("file", "pictures are .png files");
    // A bad height is reported under "width" as well.
    if (p.width < 8 || p.width > 1024 || p.height < 8 || p.height > 1024) e.fail("width", "size out of range");
    if (!colour.match(p.fromColour).hasMatch()) e.fail("from", "expected #RRGGBB");
    if (!colour.match(p.toColour).hasMatch()) e.fail("to", "expected #RRGGBB");
    if (!label.match(p.label).hasMatch()) e.fail("label", "letters, digits, spaces and .:- only");
    media.insert(p.file);
    seed.pictures.append(p);
  }
  for (const Entry& e : entries(mediaRoot, "videos")) {
    SeedVideo v{e.mediaPath("file"), e.text("pattern"), int(e.integer("seconds"))};
    if (!v.file.endsWith(QLatin1String(".mp4"))) e.fail("file", "videos are .mp4 files");
    if (!pattern.match(v.pattern).hasMatch()) e.fail("pattern", "unknown test pattern");
    if (v.seconds < 1 || v.seconds > 30) e.fail("seconds", "between 1 and 30");
    media.insert(v.file);
    seed.videos.append(v);
  }

  // The sets fill as each section is read; the later sections check their references against them.
  QSet<qint64> classIds, studentIds, subjectIds, lessonIds, messageIds;
  QSet<QString> personalIds;
  for (const Entry& e : entries(root, "classes")) {
    SeedClass c{e.integer("class_id"), e.text("class_name"), e.mediaPath("icon")};
    requireUnique(classIds, c.classId, "class_id");
    requireMedia(media, c.icon);
    seed.classes.append(c);
  }
  for (const Entry& e : entries(root, "students")) {
    SeedStudent s{e.integer("student_id"), e.text("name"), e.text("email"), e.text("personal_id"),
                  e.text("password"), e.integer("class_id")};
    requireUnique(studentIds, s.studentId, "student_id");
    requireKnown(classIds, s.classId, "class_id");
    // The personal_id must be unique across all students, not only within one class.
    if (personalIds.contains(s.personalId)) throw SeedProblem(QStringLiteral("duplicate personal_id ") + s.personalId);
    personalIds.insert(s.personalId);
    seed.students.append(s);
  }
  QSet<QString> subjectNames;
  for (const Entry& e : entries(root, "subjects")) {
    SeedSubject s{e.integer("subject_id"), e.integer("class_id"), e.text("subject_name"), e.mediaPath("icon")};
    requireUnique(subjectIds, s.subjectId, "subject_id");
    requireKnown(classIds, s.classId, "class_id");
    requireMedia(media, s.icon);
    // The key joins class and name, for example "3/Maths", so the same subject name may appear in
    // different classes but not twice in one class.
    const QString key = QString::number(s.classId) + QLatin1Char('/') + s.subjectName;
    if (subjectNames.contains(key)) throw SeedProblem(QStringLiteral("duplicate subject name ") + s.subjectName);
    subjectNames.insert(key);
    seed.subjects.append(s);
  }
  for (const Entry& e : entries(root, "lessons")) {
    SeedLesson l{e.integer("lesson_id"), e.integer("subject_id"), e.text("title"), e.text("teacher"),
                 e.text("time"), e.text("lesson_date"), e.mediaPath("video"), e.text("description"),
                 e.optionalMediaPath("thumbnail"), e.optionalText("video_duration")};
    requireUnique(lessonIds, l.lessonId, "lesson_id");
    requireKnown(subjectIds, l.subjectId, "subject_id");
    requireMedia(media, l.video);
    // A thumbnail is optional and is only checked against the media list when it is present.
    if (l.thumbnail) requireMedia(media, *l.thumbnail);
    seed.lessons.append(l);
  }
  for (const Entry& e : entries(root, "messages")) {
    SeedMessage m{e.integer("id"), e.integer("student_id"), e.text("title"), e.text("body"),
                  e.optionalMediaPath("image"), e.boolean("is_read"), e.text("created_at")};
    // Message ids are checked for uniqueness only among messages.
    requireUnique(messageIds, m.id, "message id");
    requireKnown(studentIds, m.studentId, "student_id");
    if (m.image) requireMedia(media, *m.image);
    seed.messages.append(m);
  }
  return seed;
}

}  // namespace

// Splits the path on '/' and checks every segment. An empty path, a leading or trailing '/', or
// "//" each produce an empty segment, which fails the pattern. "icons/a.png" passes, and
// "../a.png" fails.
bool isSafeMediaPath(const QString& path) {
  static const QRegularExpression segment(QStringLiteral("^[A-Za-z0-9_.-]+$"));
  const QStringList parts = path.split(QLatin1Char('/'));
  for (const QString& part : parts) {
    if (part == QLatin1String(".") || part == QLatin1String("..") || !segment.match(part).hasMatch()) return false;
  }
  return true;
}

// Returns no value and sets *error in three cases: the file cannot be opened, the content is not a
// JSON object, or readSeed finds a problem. Only the first problem is reported.
std::optional<Seed> loadSeed(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read the seed file %1: %2").arg(path, file.errorString());
    return std::nullopt;
  }
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
  // A document that parses but whose root is not an object, such as an array, is rejected here
  // too.
  if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
    *error = QStringLiteral("the seed file %1 is not a JSON object: %2").arg(path, parseError.errorString());
    return std::nullopt;
  }
  try {
    return readSeed(document.object());
  } catch (const SeedProblem& problem) {
    *error = QStringLiteral("seed file %1: %2").arg(path, QString::fromStdString(problem.what()));
    return std::nullopt;
  }
}

}  // namespace backend
