#include "student_answer.h"

#include <QStringDecoder>

#include <simdjson.h>

#include <algorithm>

#include "features/home/data/models/json_fields.h"
#include "kit/allocator.h"
#include "kit/failure.h"
#include "kit/json_reader.h"
#include "kit/media_type.h"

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

// The charset an answer's Content-Type names; None when it names none.
Charset charsetOf(const kit::MediaType& media) {
  return media.charset ? charsetNamed(*media.charset) : Charset::None;
}

// Offset of the first byte that does not begin a well-formed UTF-8 sequence, or -1. Called only
// once a decoder has failed: finds the failing block in one pass, then the sequence within it.
qsizetype invalidUtf8At(QByteArrayView bytes) {
  constexpr qsizetype kBlock = 4096;
  const qsizetype size = bytes.size();
  QStringDecoder stream(QStringDecoder::Utf8);
  qsizetype block = 0;
  for (; block < size; block += kBlock) {
    const QString decoded = stream(bytes.sliced(block, std::min(kBlock, size - block)));
    if (stream.hasError()) break;
  }
  // Everything up to four bytes before the failing block decoded: start on the first sequence
  // boundary there (a sequence is at most four bytes long).
  qsizetype from = std::max<qsizetype>(0, std::min(block, size) - 4);
  for (int k = 0; k < 3 && from > 0 && (quint8(bytes[from]) & 0xC0) == 0x80; ++k) ++from;
  while (from < size) {
    qsizetype length = 1;
    for (; length <= 4 && from + length <= size; ++length) {
      QStringDecoder one(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      const QString decoded = one(bytes.sliced(from, length));
      if (!one.hasError()) break;
    }
    if (length > 4 || from + length > size) return from;
    from += length;
  }
  return -1;
}

bool isUtf8(QByteArrayView bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The decoder works when its result becomes a QString.
  const QString decoded = decoder(bytes);
  return !decoder.hasError();
}

QString decodeUtf8(const QByteArray& body) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(body);
  if (decoder.hasError())
    throw kit::FormatError(QStringLiteral("Invalid UTF-8 byte (at offset %1)").arg(invalidUtf8At(body)));
  return text;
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

// ---- The fast reader -----------------------------------------------------------------------------
// List answers are read by simdjson straight from the body's bytes into records, through the same
// reading rules (Record::fromFields). What it does not take (text it does not parse, an answer of
// another shape) goes to the reference reader above, whose failures are the ones callers see.
// simdjson takes no text that the reference reader refuses and reads every value alike, so both
// give the same records and the same type errors.

struct NotRead {};

bool isAscii(QByteArrayView bytes) {
  unsigned char high = 0;
  for (const char c : bytes) high |= static_cast<unsigned char>(c);
  return high < 0x80;
}

// The JSON text's UTF-8 bytes as decodeText would give them: the body itself when it is UTF-8 (the
// parser checks that as it reads) or ASCII, otherwise its ISO-8859-1 text in UTF-8.
QByteArray jsonBytes(const QByteArray& contentType, const QByteArray& body) {
  const kit::MediaType media = kit::MediaType::parse(contentType);
  const Charset charset = charsetOf(media);
  const bool utf8 = charset == Charset::Utf8 || (charset == Charset::None && media.isJson());
  if (utf8 || isAscii(body)) return body;
  if (charset == Charset::Ascii) throw NotRead{};  // a decoding failure
  return QString::fromLatin1(body).toUtf8();
}

json_fields::Field fieldOf(simdjson::dom::element value, json_fields::TextPool& texts) {
  using Kind = json_fields::Field::Kind;
  json_fields::Field field;
  switch (value.type()) {
    case simdjson::dom::element_type::NULL_VALUE:
      field.kind = Kind::Null;
      break;
    case simdjson::dom::element_type::BOOL:
      field.kind = Kind::Boolean;
      break;
    case simdjson::dom::element_type::INT64:
      field.kind = Kind::Integer;
      field.integer = value.get_int64().value_unsafe();
      break;
    case simdjson::dom::element_type::UINT64:  // only for values above the signed range
      field.kind = Kind::IntegerOutOfRange;
      break;
    case simdjson::dom::element_type::DOUBLE:
      field.kind = Kind::Real;
      field.real = value.get_double().value_unsafe();
      break;
    case simdjson::dom::element_type::STRING:
      field.kind = Kind::Text;
      field.text = value.get_string().value_unsafe();
      field.texts = &texts;
      break;
    case simdjson::dom::element_type::ARRAY:
      field.kind = Kind::List;
      break;
    case simdjson::dom::element_type::OBJECT:
      field.kind = Kind::Map;
      break;
  }
  return field;
}

// One pass over the members, so a wide object costs its size; a repeated member's last value counts.
template <class Record>
auto recordOf(simdjson::dom::element element, json_fields::TextPool& texts) {
  simdjson::dom::object object;
  if (element.get_object().get(object)) throw NotRead{};
  json_fields::Fields<Record::kMembers.size()> fields;
  for (const auto field : object)
    if (const int at = json_fields::indexOf(Record::kMembers, field.key); at >= 0)
      fields[std::size_t(at)] = fieldOf(field.value, texts);
  return Record::fromFields(fields);
}

// The records' texts share the blocks of one pool: a million texts would otherwise be a million
// allocations, which cost more than reading the answer.
template <class Record>
auto recordsOf(simdjson::dom::element element) {
  simdjson::dom::array array;
  if (element.get_array().get(array)) throw NotRead{};
  json_fields::TextPool texts;
  QList<decltype(recordOf<Record>(element, texts))> records;
  records.reserve(qsizetype(array.size()));
  for (const simdjson::dom::element item : array) records.append(recordOf<Record>(item, texts));
  return records;
}

// simdjson's buffers are some fourteen times the text's size, and fresh memory of that size costs
// more than the reading itself. One parser per thread keeps them for the next answer; it shrinks to
// the next answer's size when that is much smaller, so a large answer's memory goes with the next read.
simdjson::dom::parser& parserFor(std::size_t size) {
  constexpr std::size_t kFloor = 64 * 1024;
  thread_local simdjson::dom::parser parser;
  const std::size_t wanted = std::max(size, kFloor);
  if (parser.capacity() < wanted || parser.capacity() > 4 * wanted) {
    if (parser.allocate(wanted, std::size_t(kit::kMaxJsonDepth))) throw NotRead{};
  }
  return parser;
}

constexpr qsizetype kLargeAnswer = 1024 * 1024;

// read(root) on simdjson's document of the body, or reference() when that reader does not take it.
template <class Read, class Reference>
auto readFast(const QByteArray& contentType, const QByteArray& body, Read read, Reference reference) {
  try {
    const QByteArray bytes = jsonBytes(contentType, body);
    // From the first large answer on, freed memory is kept for the next one; a client that only
    // ever reads small answers keeps the allocator's defaults and their smaller footprint.
    if (bytes.size() >= kLargeAnswer) kit::keepFreedMemoryForReuse();
    simdjson::dom::parser& parser = parserFor(std::size_t(bytes.size()));
    simdjson::dom::element root;
    if (parser.parse(bytes.constData(), std::size_t(bytes.size())).get(root)) throw NotRead{};
    return read(root);
  } catch (const NotRead&) {
    return reference();
  }
}

template <class Record, class Reference>
auto readRecordList(const QByteArray& contentType, const QByteArray& body, Reference reference) {
  return readFast(contentType, body, recordsOf<Record>, reference);
}

}  // namespace

namespace student_answer {

QString decodeText(const QByteArray& contentType, const QByteArray& body) {
  const kit::MediaType media = kit::MediaType::parse(contentType);
  switch (charsetOf(media)) {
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
  if (media.isJson() && isUtf8(body)) return QString::fromUtf8(body);
  return QString::fromLatin1(body);
}

Json readJson(const QString& text) { return kit::readOrderedJson(text.toStdString()); }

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
  return readRecordList<Lesson>(contentType, body, [&] { return readLessons(readBody(contentType, body)); });
}

QList<Subject> readSubjectsForClassAnswer(const QByteArray& contentType, const QByteArray& body) {
  return readRecordList<Subject>(contentType, body, [&] {
    const Json json = readBody(contentType, body);
    if (!json.is_array()) failWith("Failed to parse subjects");
    return readRecords<Subject>(json);
  });
}

QList<ClassModel> readClassesAnswer(const QByteArray& contentType, const QByteArray& body) {
  return readRecordList<ClassModel>(contentType, body, [&] {
    const Json json = readBody(contentType, body);
    requireKind(json.is_array(), "getClasses answer", "a list", json);
    return readRecords<ClassModel>(json);
  });
}

QList<MessagePtr> readMessagesAnswer(const QByteArray& contentType, const QByteArray& body) {
  const auto messagesOf = [](simdjson::dom::element root) {
    simdjson::dom::object object;
    if (root.get_object().get(object)) throw NotRead{};
    std::optional<simdjson::dom::element> list;
    for (const auto field : object)
      if (field.key == "messages") list = field.value;  // a repeated member: the last counts
    if (!list) throw NotRead{};
    return recordsOf<Message>(*list);
  };
  return readFast(contentType, body, messagesOf, [&] { return readMessages(readBody(contentType, body)); });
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
  return readRecordList<Subject>(contentType, body, [&] {
    const Json json = readBody(contentType, body);
    requireKind(json.is_array(), "getSubjects answer", "a list", json);
    return readRecords<Subject>(json);
  });
}

ClassModel readClassInfoAnswer(const QByteArray& contentType, const QByteArray& body) {
  const Json json = readBody(contentType, body);
  if (!json.is_object()) failWith("Invalid response format");
  return ClassModel::fromJson(json);
}

}  // namespace student_answer
