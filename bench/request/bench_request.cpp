// Per-request cost of the client against the local back-end, next to curl fetching the same
// address: N requests each (every one on a new connection, as the client makes them), the median
// per request and the ratio.
//   bench_request <N>       with BRENVALE_BASE_URL and BRENVALE_CA_FILE set (bench/request.sh does)
#include "core/services/student_service.h"
#include "kit/failure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The first three requests on each side are left out of the medians, so start-of-run costs do not
// enter them.
constexpr int kWarmUp = 3;

// Takes a copy because it sorts. An even count averages the two middle values: {1, 2, 3, 4} gives
// 2.5. main requires n ≥ 1, so the vector is never empty.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One getClasses call, parsed into records; milliseconds.
double clientRequest(StudentService& service, bool* ok) {
  QEventLoop loop;
  QElapsedTimer timer;
  timer.start();
  double elapsed = 0;
  auto run = [&]() -> QCoro::Task<> {
    try {
      const QList<ClassModel> classes = co_await service.getClasses();
      *ok = !classes.isEmpty();
    } catch (...) {
      std::fprintf(stderr, "client request failed: %s\n", qPrintable(kit::printedForm(std::current_exception())));
      *ok = false;
    }
    elapsed = double(timer.nsecsElapsed()) / 1e6;
    loop.quit();
  };
  // The task can finish without ever suspending; elapsed is then already set and quit() has
  // already run, so the loop is entered only while the request is still pending. The task object
  // stays alive until the function returns.
  auto task = run();
  if (elapsed == 0) loop.exec();
  return elapsed;
}

// curl's own total time for the transfer (connection, TLS, request, answer); milliseconds.
double curlRequest(const QString& curl, const QString& url, const QString& caFile, bool* ok) {
  QProcess process;
  // -w prints the HTTP status and curl's time_total in seconds; the body goes to /dev/null.
  process.start(curl, {QStringLiteral("-sS"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                       QStringLiteral("--cacert"), caFile, QStringLiteral("-w"), QStringLiteral("%{http_code} %{time_total}"),
                       url});
  *ok = process.waitForFinished(30000) && process.exitCode() == 0;
  const QList<QByteArray> out = process.readAllStandardOutput().trimmed().split(' ');
  *ok = *ok && out.size() == 2 && out[0] == "200";
  // Seconds to milliseconds: output "200 0.012345" gives 12.345 ms.
  return *ok ? out[1].toDouble() * 1000 : 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  // A non-numeric argument gives 0, which the n < 1 check turns into the usage message.
  const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 50;
  const QString caFile = qEnvironmentVariable("BRENVALE_CA_FILE");
  const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
  if (n < 1 || caFile.isEmpty() || qEnvironmentVariableIsEmpty("BRENVALE_BASE_URL") || curl.isEmpty()) {
    std::fprintf(stderr, "usage: BRENVALE_BASE_URL=... BRENVALE_CA_FILE=... bench_request <N>  (needs curl)\n");
    return 2;
  }
  StudentService service;
  const QString url = service.baseUrl() + QStringLiteral("/get_classes.php");

  std::vector<double> client, viaCurl;
  // All client requests finish before curl starts, so the two sides never overlap.
  for (int i = 0; i < kWarmUp + n; ++i) {
    bool ok = false;
    const double ms = clientRequest(service, &ok);
    if (!ok) return 1;
    if (i >= kWarmUp) client.push_back(ms);
  }
  for (int i = 0; i < kWarmUp + n; ++i) {
    bool ok = false;
    const double ms = curlRequest(curl, url, caFile, &ok);
    if (!ok) {
      std::fprintf(stderr, "curl request failed\n");
      return 1;
    }
    if (i >= kWarmUp) viaCurl.push_back(ms);
  }
  const double clientMedian = median(client);
  const double curlMedian = median(viaCurl);
  std::printf("endpoint            GET /get_classes.php, %d requests each, new connection per request\n", n);
  std::printf("client median       %.3f ms per request (StudentService.getClasses, records parsed)\n", clientMedian);
  std::printf("curl median         %.3f ms per request (curl's time_total, without its process start)\n", curlMedian);
  std::printf("ratio client/curl   %.2f\n", clientMedian / curlMedian);
  return 0;
}
