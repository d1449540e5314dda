// The back-end client's answer readers. The first byte picks the endpoint (low four bits) and the
// Content-Type (high four bits); the rest is the body. Every record read is written with toJson
// (messages, which have none, as the back-end writes them), read again and compared.
#include <QList>

#include <optional>

#include "core/services/student_answer.h"
#include "fuzz_check.h"
#include "kit/failure.h"

using namespace student_answer;

namespace {

// The reader's Content-Type is picked by the high four bits of the first byte, modulo these eight
// entries. For example, 0x93 has high bits 9, and 9 % 8 = 1 picks plain "application/json". The
// entries include an empty type and charsets other than UTF-8.
const QByteArray kContentTypes[] = {
    "",
    "application/json",
    "application/json; charset=utf-8",
    "application/json; charset=\"UTF-8\"",
    "text/html; charset=us-ascii",
    "application/problem+json; charset=iso-8859-1",
    "text/plain; charset=koi8-r",
    "application/json;charset=latin1",
};
// Every second read uses this Content-Type, so the text written by dump() is read back in its own
// encoding whatever the first read was given.
constexpr QByteArrayView kUtf8Json = "application/json; charset=utf-8";

QByteArray text(const Json& json) { return QByteArray::fromStdString(json.dump()); }

// The list endpoints' answer shape: a bare JSON array holding each record's toJson, in list order.
template <class Record>
QByteArray listOf(const QList<Record>& records) {
  Json array = Json::array();
  for (const Record& record : records) array.push_back(record.toJson());
  return text(array);
}

// Messages have no toJson, so the back-end's form is rebuilt by hand. The array sits under
// "messages", and is_read is written as 1 or 0 rather than a boolean.
QByteArray messagesOf(const QList<MessagePtr>& messages) {
  Json array = Json::array();
  for (const MessagePtr& m : messages) {
    Json object = Json::object();
    object["id"] = m->id;
    object["title"] = m->title.toStdString();
    object["body"] = m->body.toStdString();
    object["image"] = m->image.toStdString();
    object["is_read"] = m->isRead() ? 1 : 0;
    object["created_at"] = m->createdAt.toStdString();
    array.push_back(std::move(object));
  }
  Json answer = Json::object();
  answer["messages"] = std::move(array);
  return text(answer);
}

// Records are compared field by field here, so the check does not depend on any operator== the
// record types may or may not have.
bool same(const Student& a, const Student& b) {
  return a.studentId == b.studentId && a.name == b.name && a.email == b.email && a.password == b.password &&
         a.personalId == b.personalId && a.classId == b.classId && a.deviceId == b.deviceId;
}
bool same(const Lesson& a, const Lesson& b) {
  return a.lessonId == b.lessonId && a.subjectId == b.subjectId && a.title == b.title && a.teacher == b.teacher &&
         a.time == b.time && a.lessonDate == b.lessonDate && a.videoUrl == b.videoUrl &&
         a.description == b.description && a.thumbnail == b.thumbnail && a.videoDuration == b.videoDuration;
}
bool same(const Subject& a, const Subject& b) {
  return a.subjectId == b.subjectId && a.subjectName == b.subjectName && a.icon == b.icon;
}
bool same(const ClassModel& a, const ClassModel& b) {
  return a.classId == b.classId && a.className == b.className && a.icon == b.icon;
}
// Compares the pointed-to messages, so two distinct pointers holding equal fields count as the
// same.
bool same(const MessagePtr& a, const MessagePtr& b) {
  return a->id == b->id && a->title == b->title && a->body == b->body && a->image == b->image &&
         a->isRead() == b->isRead() && a->createdAt == b->createdAt;
}
// Lists match only with equal sizes and equal records at each index, so a reordered list fails.
template <class T>
bool same(const QList<T>& a, const QList<T>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}

// The first read uses the fuzzed Content-Type and body. If it throws, the exception goes up to
// LLVMFuzzerTestOneInput. Otherwise the records are written and read again as UTF-8 JSON.
template <class Read, class Write>
void roundTrip(const char* endpoint, Read read, Write write, const QByteArray& contentType, const QByteArray& body) {
  const auto first = read(contentType, body);
  const auto second = read(kUtf8Json.toByteArray(), write(first));
  fuzz::check(same(first, second), "round trip changed the records of", QString::fromLatin1(endpoint));
}

// The list readers read well-formed answers by a faster road than the reference reader
// (decodeText, readJson, readLessons / readMessages): both must give the same records or the same
// failure.
template <class Fast, class Reference>
void sameAsReference(const char* endpoint, Fast fast, Reference reference, const QByteArray& contentType,
                     const QByteArray& body) {
  using Records = decltype(fast(contentType, body));
  // An empty optional with a printed failure stands for a thrown read. Failure texts stay empty
  // when the read succeeds, so two successes compare equal on that part.
  std::optional<Records> a, b;
  QString failureA, failureB;
  try {
    a = fast(contentType, body);
  } catch (...) {
    failureA = kit::printedForm(std::current_exception());
  }
  try {
    b = reference(readJson(decodeText(contentType, body)));
  } catch (...) {
    failureB = kit::printedForm(std::current_exception());
  }
  // Agreement means both succeed with the same records, or both fail with the same printed form.
  // The !a case covers both failing, because has_value was already required to match.
  fuzz::check(a.has_value() == b.has_value() && failureA == failureB && (!a || same(*a, *b)),
              "the fast reader and the reference reader disagree on", QString::fromLatin1(endpoint));
}

// endpoint is always 0 to 9 here, from the entry point's modulo.
void readOne(int endpoint, const QByteArray& contentType, const QByteArray& body) {
  switch (endpoint) {
    // The login reader yields only the id, so a minimal success answer carrying that id is rebuilt
    // and must read back to the same value.
    case 0: {
      const qint64 id = readLoginAnswer(contentType, body);
      Json again = Json::object();
      again["status"] = "success";
      again["student_id"] = id;
      fuzz::check(readLoginAnswer(kUtf8Json.toByteArray(), text(again)) == id, "login id changed");
      break;
    }
    case 1:
      roundTrip("getStudentInfo", readStudentInfoAnswer, [](const Student& s) { return text(s.toJson()); },
                contentType, body);
      break;
    // The message key is added only when the first read had one, so an absent message must stay
    // absent after the second read.
    case 2: {
      const LogoutAnswer first = readLogoutAnswer(contentType, body);
      Json again = Json::object();
      again["status"] = first.success ? "success" : "failure";
      if (first.message) again["message"] = first.message->toStdString();
      const LogoutAnswer second = readLogoutAnswer(kUtf8Json.toByteArray(), text(again));
      fuzz::check(first.success == second.success && first.message == second.message, "logout answer changed");
      break;
    }
    case 3:
      sameAsReference("getLessonsForSubjectAndClass", readLessonsAnswer, readLessons, contentType, body);
      roundTrip("getLessonsForSubjectAndClass", readLessonsAnswer, listOf<Lesson>, contentType, body);
      break;
    case 4:
      roundTrip("getSubjectsForClass", readSubjectsForClassAnswer, listOf<Subject>, contentType, body);
      break;
    case 5:
      roundTrip("getClasses", readClassesAnswer, listOf<ClassModel>, contentType, body);
      break;
    case 6:
      sameAsReference("fetchMessages", readMessagesAnswer, readMessages, contentType, body);
      roundTrip("fetchMessages", readMessagesAnswer, messagesOf, contentType, body);
      break;
    case 7: {
      const qint64 count = readNotificationCountAnswer(contentType, body);
      Json again = Json::object();
      again["count"] = count;
      fuzz::check(readNotificationCountAnswer(kUtf8Json.toByteArray(), text(again)) == count, "count changed");
      break;
    }
    case 8:
      roundTrip("getSubjects", readSubjectsAnswer, listOf<Subject>, contentType, body);
      break;
    // Only endpoint 9 reaches this case, since the selector is taken modulo 10.
    default:
      roundTrip("getClassInfo", readClassInfoAnswer, [](const ClassModel& c) { return text(c.toJson()); },
                contentType, body);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has no selector byte, so there is nothing to run.
  if (size == 0) return 0;
  // The low four bits, 0 to 15, wrap modulo 10, so endpoints 0 to 5 are chosen twice as often. For
  // example, 0x2B gives 11, and 11 % 10 = 1 is getStudentInfo.
  const int endpoint = (data[0] & 0x0f) % 10;
  const QByteArray& contentType = kContentTypes[(data[0] >> 4) % std::size(kContentTypes)];
  try {
    readOne(endpoint, contentType, fuzz::bytesOf(data + 1, size - 1));
  } catch (const kit::AppException&) {
    // The operation's own failure; its message may be the answer's "message" by design.
  } catch (const kit::FormatError& e) {
    // Format and type failures are expected, but their printed forms must not carry the input
    // along.
    fuzz::checkNotQuoting(e.printed());
  } catch (const kit::TypeError& e) {
    fuzz::checkNotQuoting(e.printed());
  }
  // Any other exception escapes and ends the run: a failure of a kind the client does not know.
  return 0;
}
