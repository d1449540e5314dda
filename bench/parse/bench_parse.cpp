// Reading lesson and message answers as the back-end client does (body bytes by their Content-Type,
// JSON, records), and, on the same bodies, each JSON library that Debian ships for C++ reading the
// same lessons with the client's strict rules, side by side.
//
// Prints MB/s and records/s at 1,000 and 100,000 lessons, their ratio (1.0: cost linear in the
// input), the first 100,000-lesson read alone, and MB/s for 100,000 messages. The allocator is set
// up as the client's start-up sets it up. Each figure is the best of several rounds of at least
// 0.3 s, so that a busy machine disturbs it less. Usage: bench_parse [--libraries | --client]
// (--client: the client's 100,000-lesson read alone, for a profiler)
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <rapidjson/document.h>
#include <simdjson.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "core/services/student_answer.h"
#include "kit/json_reader.h"

namespace {

// Lesson i has lesson_id i and every other member present; video_duration is null when i is a
// multiple of 3 (0, 3, 6 …) and "12:40" otherwise, so readers take both optional branches. The
// titles and teacher hold non-ASCII UTF-8, which makes each reader decode multi-byte text.
QByteArray lessonAnswer(int count) {
  QByteArray body = "[";
  for (int i = 0; i < count; ++i) {
    if (i) body += ',';
    body +=
        R"({"lesson_id":)" + QByteArray::number(i) + R"(,"subject_id":12,"title":"الدرس )" + QByteArray::number(i) +
        R"(","teacher":"أ. سارة","time":"09:30","lesson_date":"2024-03-01","video_url":"https://school.example/v/)" +
        QByteArray::number(i) +
        R"(.mp4","description":"Fractions and decimals, with worked examples.","thumbnail":"https://school.example/t/)" +
        QByteArray::number(i) + R"(.jpg","video_duration":)" + (i % 3 ? QByteArray("\"12:40\"") : QByteArray("null")) +
        "}";
  }
  return body + "]";
}

// Message i carries an image URL when i is even and null when odd, and is_read alternates 0, 1, 0
// … with the same parity.
QByteArray messageAnswer(int count) {
  QByteArray body = R"({"messages":[)";
  for (int i = 0; i < count; ++i) {
    if (i) body += ',';
    body += R"({"id":)" + QByteArray::number(i) + R"(,"title":"تنبيه )" + QByteArray::number(i) +
            R"(","body":"The library closes early on Thursday.","image":)" +
            (i % 2 ? QByteArray("null") : QByteArray("\"https://school.example/m.png\"")) + R"(,"is_read":)" +
            QByteArray::number(i % 2) + R"(,"created_at":"2024-03-01 08:00:00"})";
  }
  return body + "]}";
}

// The Content-Type handed to the client's readers, which choose the body's decoding by it.
const QByteArray kJson = "application/json";

// mbPerSecond counts 1 MB as 1e6 bytes; both figures come from the best round's time per read.
struct Figure {
  double mbPerSecond = 0;
  double recordsPerSecond = 0;
};

// Best of five rounds; each round repeats the read for at least 0.3 s.
Figure measure(const QByteArray& body, int records, const std::function<qsizetype()>& read) {
  using Clock = std::chrono::steady_clock;
  // Starts far above any real time, so the first round's result always replaces it.
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    int runs = 0;
    qsizetype check = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    // A do-while makes at least one read even when a single read takes longer than 0.3 s.
    do {
      check += read();
      ++runs;
      elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < 0.3);
    // Every read must return exactly `records` records: three runs of 1,000 lessons must sum to
    // 3,000. Otherwise a reader dropped or invented records, and the benchmark exits instead of
    // printing a speed for different work; the number shown is the average per run.
    if (check != qsizetype(runs) * records) {
      std::fprintf(stderr, "bench_parse: a reader returned %lld records, not %d\n", (long long)(check / runs),
                   records);
      std::exit(1);
    }
    best = std::min(best, elapsed / runs);
  }
  // Example: a 2,000,000-byte body at 0.004 s per read gives 500 MB/s, and 1,000 records in 0.004
  // s give 250,000 records/s.
  return {double(body.size()) / best / 1e6, records / best};
}

// ---- The same lessons read by each library, with the client's rules ------------------------------
// Member names match exactly; a repeated member's last value counts; integers must be JSON integers
// that fit 64 bits; texts must be strings; thumbnail and video_duration may be missing or null.

enum LessonMember { kLessonId, kSubjectId, kTitle, kTeacher, kTime, kLessonDate, kVideoUrl, kDescription,
                    // kLessonMembers is the member count and sizes every per-member array below;
                    // the enum's order must match kLessonNames, index for index.
                    kThumbnail, kVideoDuration, kLessonMembers };
constexpr std::string_view kLessonNames[] = {"lesson_id", "subject_id", "title", "teacher", "time",
                                             "lesson_date", "video_url", "description", "thumbnail",
                                             "video_duration"};

// A plain scan of ten names with exact byte comparison; unknown member names give -1, which every
// reader skips.
int lessonMember(std::string_view name) {
  for (int i = 0; i < kLessonMembers; ++i)
    if (kLessonNames[i] == name) return i;
  return -1;
}

// Thrown for any body the client's rules reject. Nothing in this program catches it, so one
// rejected body ends the run.
struct Broken {};

// Passes the length explicitly, so the view need not end in a null byte, as views into a parser's
// buffer may not.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The parser is reused across calls, so its buffers are set up once; main sizes them for the
// largest body.
qsizetype simdjsonLessons(simdjson::dom::parser& parser, const QByteArray& body) {
  simdjson::dom::element root;
  // simdjson's get() returns an error code, non-zero on failure, instead of throwing.
  if (parser.parse(body.constData(), size_t(body.size())).get(root)) throw Broken{};
  simdjson::dom::array array;
  if (root.get_array().get(array)) throw Broken{};
  QList<Lesson> lessons;
  lessons.reserve(qsizetype(array.size()));
  for (simdjson::dom::element element : array) {
    simdjson::dom::object object;
    if (element.get_object().get(object)) throw Broken{};
    simdjson::dom::element values[kLessonMembers];
    bool present[kLessonMembers] = {};
    for (auto field : object) {
      // A repeated member overwrites the earlier slot, which gives "the last value counts"; the
      // comma operator stores the value and marks the slot in one statement.
      if (const int at = lessonMember(field.key); at >= 0) values[at] = field.value, present[at] = true;
    }
    auto integer = [&](int at) {
      int64_t v;
      // get_int64 fails for numbers with a fraction or exponent and for integers beyond 64 bits,
      // which enforces the integer rule.
      if (!present[at] || values[at].get_int64().get(v)) throw Broken{};
      return qint64(v);
    };
    auto string = [&](int at) {
      std::string_view v;
      if (!present[at] || values[at].get_string().get(v)) throw Broken{};
      return text(v);
    };
    auto optional = [&](int at) -> std::optional<QString> {
      // Only a missing member or a null gives nullopt; any other non-string value still throws
      // through string().
      if (!present[at] || values[at].is_null()) return std::nullopt;
      return string(at);
    };
    lessons.append(Lesson{integer(kLessonId), integer(kSubjectId), string(kTitle), string(kTeacher), string(kTime),
                          string(kLessonDate), string(kVideoUrl), string(kDescription), optional(kThumbnail),
                          optional(kVideoDuration)});
  }
  return lessons.size();
}

// Builds a full DOM for each call; nothing is kept between reads, unlike the reused simdjson
// parser.
qsizetype rapidjsonLessons(const QByteArray& body) {
  rapidjson::Document document;
  // Encoding validation rejects bodies that are not valid UTF-8, as the client does; full
  // precision only changes how doubles are read.
  document.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag>(body.constData(),
                                                                                             size_t(body.size()));
  if (document.HasParseError() || !document.IsArray()) throw Broken{};
  QList<Lesson> lessons;
  lessons.reserve(qsizetype(document.Size()));
  for (const auto& element : document.GetArray()) {
    if (!element.IsObject()) throw Broken{};
    // A null pointer marks a missing member; a repeated member overwrites its pointer, so the last
    // one counts.
    const rapidjson::Value* values[kLessonMembers] = {};
    for (const auto& m : element.GetObject()) {
      if (const int at = lessonMember({m.name.GetString(), m.name.GetStringLength()}); at >= 0) values[at] = &m.value;
    }
    auto integer = [&](int at) {
      // Rejects a missing member, integers beyond 64 bits and any number stored as a double, such
      // as 12.0.
      if (!values[at] || !values[at]->IsInt64() || values[at]->IsDouble()) throw Broken{};
      return qint64(values[at]->GetInt64());
    };
    auto string = [&](int at) {
      if (!values[at] || !values[at]->IsString()) throw Broken{};
      return text({values[at]->GetString(), values[at]->GetStringLength()});
    };
    auto optional = [&](int at) -> std::optional<QString> {
      if (!values[at] || values[at]->IsNull()) return std::nullopt;
      return string(at);
    };
    lessons.append(Lesson{integer(kLessonId), integer(kSubjectId), string(kTitle), string(kTeacher), string(kTime),
                          string(kLessonDate), string(kVideoUrl), string(kDescription), optional(kThumbnail),
                          optional(kVideoDuration)});
  }
  return lessons.size();
}

// nlohmann-json's own parser into its default (sorted) object, records by the client's fromJson
// rules applied to the same members.
qsizetype nlohmannLessons(const QByteArray& body) {
  // Malformed JSON makes nlohmann throw its own parse exception rather than Broken; either way the
  // run ends.
  const auto document = nlohmann::json::parse(body.constData(), body.constData() + body.size());
  if (!document.is_array()) throw Broken{};
  QList<Lesson> lessons;
  lessons.reserve(qsizetype(document.size()));
  for (const auto& element : document) {
    if (!element.is_object()) throw Broken{};
    auto value = [&](int at) -> const nlohmann::json* {
      const auto it = element.find(kLessonNames[at]);
      return it == element.end() ? nullptr : &*it;
    };
    auto integer = [&](int at) {
      const auto* v = value(at);
      if (!v || !v->is_number_integer()) throw Broken{};
      // Integers above INT64_MAX are kept as unsigned and would wrap in get<int64_t>, so
      // 18446744073709551615 is rejected here instead of becoming -1.
      if (v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) throw Broken{};
      return qint64(v->get<std::int64_t>());
    };
    auto string = [&](int at) {
      const auto* v = value(at);
      if (!v || !v->is_string()) throw Broken{};
      // get_ref reads the stored string by reference, so no std::string copy is made before the
      // QString conversion.
      return text(v->get_ref<const std::string&>());
    };
    auto optional = [&](int at) -> std::optional<QString> {
      const auto* v = value(at);
      if (!v || v->is_null()) return std::nullopt;
      return string(at);
    };
    lessons.append(Lesson{integer(kLessonId), integer(kSubjectId), string(kTitle), string(kTeacher), string(kTime),
                          string(kLessonDate), string(kVideoUrl), string(kDescription), optional(kThumbnail),
                          optional(kVideoDuration)});
  }
  return lessons.size();
}

// Qt's reader cannot keep the rules: 1 and 1.0 are both a Double, and its depth bound is its own.
// Integers are checked as whole numbers here, which is looser than the client's rule.
qsizetype qtLessons(const QByteArray& body) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  // Both a syntax error and a top level that is not an array reject the body.
  if (error.error != QJsonParseError::NoError || !document.isArray()) throw Broken{};
  const QJsonArray array = document.array();
  QList<Lesson> lessons;
  lessons.reserve(array.size());
  for (const QJsonValue& element : array) {
    if (!element.isObject()) throw Broken{};
    const QJsonObject object = element.toObject();
    auto integer = [&](int at) {
      const QJsonValue v = object.value(QLatin1String(kLessonNames[at].data(), qsizetype(kLessonNames[at].size())));
      // isDouble accepts any JSON number; toInteger then gives 0 for a number that is not whole or
      // does not fit 64 bits, instead of throwing.
      if (!v.isDouble()) throw Broken{};
      return qint64(v.toInteger());
    };
    auto string = [&](int at) {
      const QJsonValue v = object.value(QLatin1String(kLessonNames[at].data(), qsizetype(kLessonNames[at].size())));
      if (!v.isString()) throw Broken{};
      return v.toString();
    };
    auto optional = [&](int at) -> std::optional<QString> {
      const QJsonValue v = object.value(QLatin1String(kLessonNames[at].data(), qsizetype(kLessonNames[at].size())));
      // A member absent from the object reads as Undefined, which is treated like null.
      if (v.isUndefined() || v.isNull()) return std::nullopt;
      return string(at);
    };
    lessons.append(Lesson{integer(kLessonId), integer(kSubjectId), string(kTitle), string(kTeacher), string(kTime),
                          string(kLessonDate), string(kVideoUrl), string(kDescription), optional(kThumbnail),
                          optional(kVideoDuration)});
  }
  return lessons.size();
}

// The last column divides large records/s by small records/s: 500k at 1,000 lessons and 450k at
// 100,000 prints 0.90, meaning each record costs about 11% more in the large body.
void printRow(const char* name, const Figure& small, const Figure& large) {
  std::printf("%-38s %9.1f MB/s %9.0fk rec/s   %9.1f MB/s %9.0fk rec/s   %5.2f\n", name, small.mbPerSecond,
              small.recordsPerSecond / 1e3, large.mbPerSecond, large.recordsPerSecond / 1e3,
              large.recordsPerSecond / small.recordsPerSecond);
}

}  // namespace

int main(int argc, char** argv) {
  // Only the first argument is looked at; any other argument runs the default table.
  const bool libraries = argc > 1 && std::strcmp(argv[1], "--libraries") == 0;
  const bool clientOnly = argc > 1 && std::strcmp(argv[1], "--client") == 0;
  // Line-buffered stdout shows each row as soon as it is measured, even when the output goes to a
  // pipe or file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // All bodies are built once here, outside every timed region.
  const QByteArray small = lessonAnswer(1000);
  const QByteArray large = lessonAnswer(100000);
  const QByteArray messages = messageAnswer(100000);

  // Returns a reader closure that holds body by reference; the bodies are main's locals and
  // outlive every closure.
  auto client = [](const QByteArray& body) {
    return [&body] { return student_answer::readLessonsAnswer(kJson, body).size(); };
  };
  // --client skips the table so a profiler sees nothing but this one read.
  if (clientOnly) {
    const Figure figure = measure(large, 100000, client(large));
    std::printf("client (readLessonsAnswer), 100,000 lessons: %.1f MB/s\n", figure.mbPerSecond);
    return 0;
  }
  std::printf("%-38s %33s   %33s   %5s\n", "reader", "1,000 lessons", "100,000 lessons", "ratio");
  // Measured before the single large read, so that read comes right after small ones.
  const Figure smallFigure = measure(small, 1000, client(small));
  // The first large read after small ones: the reader's buffers and the records' memory are fresh.
  const auto coldStart = std::chrono::steady_clock::now();
  // A single read, not the best of rounds, so first-touch memory costs stay in the figure.
  const qsizetype coldCount = student_answer::readLessonsAnswer(kJson, large).size();
  const double cold = std::chrono::duration<double>(std::chrono::steady_clock::now() - coldStart).count();
  printRow("client (readLessonsAnswer)", smallFigure, measure(large, 100000, client(large)));
  std::printf("client, first read of 100,000 lessons after 1,000 (fresh memory): %.1f MB/s (%lld records)\n",
              double(large.size()) / cold / 1e6, (long long)coldCount);
  // The road every answer took before: decoded text, the nlohmann reader, fromJson. It stays the
  // reference for what the fast road does not take.
  auto reference = [](const QByteArray& body) {
    return [&body] {
      return student_answer::readLessons(student_answer::readJson(student_answer::decodeText(kJson, body))).size();
    };
  };
  // The two measure calls are printRow arguments, whose evaluation order C++ leaves unspecified;
  // the small and large body may be measured in either order.
  printRow("reference (text, nlohmann, fromJson)", measure(small, 1000, reference(small)),
           measure(large, 100000, reference(large)));

  if (libraries) {
    simdjson::dom::parser parser;
    // One allocation sized for the large body and the kit's depth bound also serves the small
    // body; a non-zero error code ends the program with 1.
    if (parser.allocate(std::size_t(large.size()), std::size_t(kit::kMaxJsonDepth))) return 1;
    auto simd = [&parser](const QByteArray& body) {
      return [&parser, &body] { return simdjsonLessons(parser, body); };
    };
    printRow("simdjson 3 (dom) + records", measure(small, 1000, simd(small)), measure(large, 100000, simd(large)));
    // Builds and sizes a new parser on every read, so the allocation cost is inside the timed
    // figure.
    auto fresh = [](const QByteArray& body) {
      return [&body] {
        simdjson::dom::parser own;
        if (own.allocate(std::size_t(body.size()), std::size_t(kit::kMaxJsonDepth))) throw Broken{};
        return simdjsonLessons(own, body);
      };
    };
    printRow("simdjson 3, a new parser each read", measure(small, 1000, fresh(small)),
             measure(large, 100000, fresh(large)));
    auto rapid = [](const QByteArray& body) { return [&body] { return rapidjsonLessons(body); }; };
    printRow("RapidJSON (Document) + records", measure(small, 1000, rapid(small)),
             measure(large, 100000, rapid(large)));
    auto nlohmann = [](const QByteArray& body) { return [&body] { return nlohmannLessons(body); }; };
    printRow("nlohmann-json (parse) + records", measure(small, 1000, nlohmann(small)),
             measure(large, 100000, nlohmann(large)));
    auto qt = [](const QByteArray& body) { return [&body] { return qtLessons(body); }; };
    printRow("QJsonDocument + records", measure(small, 1000, qt(small)), measure(large, 100000, qt(large)));
  }

  // Messages are measured at 100,000 records only; there is no small run and no ratio.
  const Figure read = measure(messages, 100000, [&messages] {
    return student_answer::readMessagesAnswer(kJson, messages).size();
  });
  std::printf("client (readMessagesAnswer), 100,000 messages: %.1f MB/s, %.0fk records/s\n", read.mbPerSecond,
              read.recordsPerSecond / 1e3);
  // The decoded-text, nlohmann and fromJson path on the same messages, for comparison with the
  // line above.
  const Figure before = measure(messages, 100000, [&messages] {
    return student_answer::readMessages(student_answer::readJson(student_answer::decodeText(kJson, messages))).size();
  });
  std::printf("reference (text, nlohmann, fromJson), 100,000 messages: %.1f MB/s, %.0fk records/s\n",
              before.mbPerSecond, before.recordsPerSecond / 1e3);
  return 0;
}
