#include "student_answer.h"

#include "features/home/data/models/json_fields.h"
#include "kit/failure.h"
#include "kit/json_reader.h"

using json_fields::kindOf;
using json_fields::member;
using json_fields::toQString;

namespace {

// ---- Decoding ------------------------------------------------------------------------------------

enum class Charset { Utf8, Ascii, Latin1, None, Unknown };

Charset charsetNamed(const QByteArray& name) {
  // The registered names and aliases of the three charsets, compared without case.
  static const char* const kUtf8[] = {"utf-8", "csutf8"};
  static const char* const kAscii[] = {
      "us-ascii", "ansi_x3.4-1968", "iso-ir-6", "ansi_x3.4-1986", "iso_646.irv:1991", "iso646-us",
      "us",       "ibm367",         "cp367",    "csascii"};
  static const char* const kLatin1[] = {"iso-8859-1", "iso_8859-1:1987", "iso-ir-100", "iso_8859-1", "latin1",
                                        "l1",         "ibm819",          "cp819",      "csisolatin1"};
  const QByteArray lower = name.toLower();
  for (const char* n : kUtf8)
    if (lower == n) return Charset::Utf8;
  for (const char* n : kAscii)
    if (lower == n) return Charset::Ascii;
  for (const char* n : kLatin1)
    if (lower == n) return Charset::Latin1;
  return Charset::Unknown;
}

struct MediaType {
  QByteArray type;  // lower case, e.g. "application/json"
  Charset charset = Charset::None;
};

MediaType parseContentType(const QByteArray& value) {
  MediaType media;
  const QList<QByteArray> parts = value.split(';');
  media.type = parts.value(0).trimmed().toLower();
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const qsizetype eq = parts[i].indexOf('=');
    if (eq < 0 || parts[i].left(eq).trimmed().toLower() != "charset") continue;
    QByteArray name = parts[i].mid(eq + 1).trimmed();
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) name = name.mid(1, name.size() - 2);
    media.charset = charsetNamed(name);
    break;
  }
  return media;
}

bool isJsonMediaType(const QByteArray& type) { return type == "application/json" || type.endsWith("+json"); }

// Offset of the first byte that is not part of well-formed UTF-8, or -1.
qsizetype invalidUtf8At(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const unsigned c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len;
    char32_t cp;
    char32_t min;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4, cp = c & 0x07, min = 0x10000;
    } else {
      return i;
    }
    if (i + len > n) return i;
    for (int k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += len;
  }
  return -1;
}

QString decodeUtf8(const QByteArray& body) {
  if (const qsizetype at = invalidUtf8At(body); at >= 0)
    throw kit::FormatError(QStringLiteral("Invalid UTF-8 byte (at offset %1)").arg(at));
  return QString::fromUtf8(body);
}

QString decodeAscii(const QByteArray& body) {
  for (qsizetype i = 0; i < body.size(); ++i)
    if (static_cast<unsigned char>(body[i]) > 127)
      throw kit::FormatError(QStringLiteral("Invalid US-ASCII byte (at offset %1)").arg(i));
  return QString::fromLatin1(body);
}

// ---- Reading -------------------------------------------------------------------------------------

using student_answer::Json;

[[noreturn]] void failWith(const char* message) { throw kit::AppException(QString::fromLatin1(message)); }

kit::TypeError kindMismatch(const QString& where, const char* expected, const Json* found) {
  return kit::TypeError::mismatch(where, QString::fromLatin1(expected), kindOf(found));
}

void requireKind(bool ok, const char* where, const char* expected, const Json& found) {
  if (!ok) throw kindMismatch(QString::fromLatin1(where), expected, &found);
}

// A member's value as an exception's message: texts as they are, other values as compact JSON
// (printed recursively, which the reader's depth bound keeps shallow); missing or null gives no
// message.
std::optional<QString> messageOf(const Json* value) {
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_string()) return toQString(value->get_ref<const std::string&>());
  return toQString(value->dump());
}

[[noreturn]] void failWithMember(const Json* value) {
  if (auto message = messageOf(value)) throw kit::AppException(*message);
  throw kit::AppException();
}

bool statusIsSuccess(const Json& object) {
  const Json* status = member(object, "status");
  return status && status->is_string() && status->get_ref<const std::string&>() == "success";
}

template <class Record>
QList<Record> readRecords(const Json& array) {
  QList<Record> records;
  records.reserve(qsizetype(array.size()));
  for (const Json& element : array) records.append(Record::fromJson(element));
  return records;
}

QList<MessagePtr> readMessageRecords(const Json& array) {
  QList<MessagePtr> records;
  records.reserve(qsizetype(array.size()));
  for (const Json& element : array) records.append(Message::fromJson(element));
  return records;
}

Json readBody(const QByteArray& contentType, const QByteArray& body) {
  return student_answer::readJson(student_answer::decodeText(contentType, body));
}

}  // namespace

namespace student_answer {

QString decodeText(const QByteArray& contentType, const QByteArray& body) {
  const MediaType media = parseContentType(contentType);
  switch (media.charset) {
    case Charset::Utf8:
      return decodeUtf8(body);
    case Charset::Ascii:
      return decodeAscii(body);
    case Charset::Latin1:
    case Charset::Unknown:
      return QString::fromLatin1(body);
    case Charset::None:
      break;
  }
  // JSON is UTF-8; bytes that are not fall back to ISO-8859-1 like any answer without charset.
  if (isJsonMediaType(media.type) && invalidUtf8At(body) < 0) return QString::fromUtf8(body);
  return QString::fromLatin1(body);
}

Json readJson(const QString& text) { return kit::readOrderedJson(text.toStdString()); }

QByteArray formEncode(const QList<std::pair<QString, QString>>& fields) {
  static const char kHex[] = "0123456789ABCDEF";
  auto encode = [](QByteArray& out, const QString& text) {
    for (const char ch : text.toUtf8()) {
      const auto c = static_cast<unsigned char>(ch);
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
          c == '.' || c == '_') {
        out += char(c);
      } else if (c == ' ') {
        out += '+';
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
      }
    }
  };
  QByteArray out;
  for (const auto& [name, value] : fields) {
    if (!out.isEmpty()) out += '&';
    encode(out, name);
    out += '=';
    encode(out, value);
  }
  return out;
}

QList<Lesson> readLessons(const Json& answer) {
  requireKind(answer.is_array(), "getLessonsForSubjectAndClass answer", "a list", answer);
  return readRecords<Lesson>(answer);
}

QList<MessagePtr> readMessages(const Json& answer) {
  requireKind(answer.is_object(), "fetchMessages answer", "a map", answer);
  const Json* list = member(answer, "messages");
  if (!list || !list->is_array()) throw kindMismatch(QStringLiteral("fetchMessages answer.messages"), "a list", list);
  return readMessageRecords(*list);
}

// ---- Endpoints ---------------------------------------------------------------------------------

qint64 readLoginAnswer(const QByteArray& contentType, const QByteArray& body) {
  const Json json = readBody(contentType, body);
  requireKind(json.is_object(), "login answer", "a map", json);
  if (!statusIsSuccess(json)) failWithMember(member(json, "message"));
  const Json* id = member(json, "student_id");
  if (!id) failWith("Invalid response format");
  const auto studentId = json_fields::intOf(*id);
  if (!studentId) throw kindMismatch(QStringLiteral("login answer.student_id"), "an integer", id);
  return *studentId;
}

Student readStudentInfoAnswer(const QByteArray& contentType, const QByteArray& body) {
  const Json json = readBody(contentType, body);
  if (!json.is_object()) failWith("Invalid response format");
  if (const Json* error = member(json, "error")) failWithMember(error);
  return Student::fromJson(json);
}

LogoutAnswer readLogoutAnswer(const QByteArray& contentType, const QByteArray& body) {
  const Json json = readBody(contentType, body);
  requireKind(json.is_object(), "logout answer", "a map", json);
  if (statusIsSuccess(json)) return {true, std::nullopt};
  return {false, messageOf(member(json, "message"))};
}

QList<Lesson> readLessonsAnswer(const QByteArray& contentType, const QByteArray& body) {
  return readLessons(readBody(contentType, body));
}

QList<Subject> readSubjectsForClassAnswer(const QByteArray& contentType, const QByteArray& body) {
  const Json json = readBody(contentType, body);
  if (!json.is_array()) failWith("Failed to parse subjects");
  return readRecords<Subject>(json);
}

QList<ClassModel> readClassesAnswer(const QByteArray& contentType, const QByteArray& body) {
  const Json json = readBody(contentType, body);
  requireKind(json.is_array(), "getClasses answer", "a list", json);
  return readRecords<ClassModel>(json);
}

QList<MessagePtr> readMessagesAnswer(const QByteArray& contentType, const QByteArray& body) {
  return readMessages(readBody(contentType, body));
}

qint64 readNotificationCountAnswer(const QByteArray& contentType, const QByteArray& body) {
  const Json json = readBody(contentType, body);
  requireKind(json.is_object(), "fetchNewNotificationCount answer", "a map", json);
  const Json* count = member(json, "count");
  const auto value = count ? json_fields::intOf(*count) : std::nullopt;
  if (!value) throw kindMismatch(QStringLiteral("fetchNewNotificationCount answer.count"), "an integer", count);
  return *value;
}

QList<Subject> readSubjectsAnswer(const QByteArray& contentType, const QByteArray& body) {
  const Json json = readBody(contentType, body);
  requireKind(json.is_array(), "getSubjects answer", "a list", json);
  return readRecords<Subject>(json);
}

ClassModel readClassInfoAnswer(const QByteArray& contentType, const QByteArray& body) {
  const Json json = readBody(contentType, body);
  if (!json.is_object()) failWith("Invalid response format");
  return ClassModel::fromJson(json);
}

}  // namespace student_answer
