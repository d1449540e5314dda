// Records per second and bytes per second for reading lesson and message answers of several
// sizes: the body decoded by its Content-Type, parsed as JSON and read into records.
#include <benchmark/benchmark.h>

#include "core/services/student_service.h"

namespace {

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

template <class Read>
void readAnswer(benchmark::State& state, const QByteArray& body, Read read) {
  const QByteArray contentType = "application/json";
  for (auto _ : state) {
    auto records = read(student_answer::readJson(student_answer::decodeText(contentType, body)));
    benchmark::DoNotOptimize(records);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * body.size());
}

void BM_Lessons(benchmark::State& state) {
  readAnswer(state, lessonAnswer(int(state.range(0))), student_answer::readLessons);
}

void BM_Messages(benchmark::State& state) {
  readAnswer(state, messageAnswer(int(state.range(0))), student_answer::readMessages);
}

}  // namespace

BENCHMARK(BM_Lessons)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Messages)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
