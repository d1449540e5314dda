// school-backend [--port N] [--data-dir D] [--seed FILE]
// Prints "base-url https://127.0.0.1:PORT" and "ca-file /abs/cert.pem" once it is listening.
#include "data_setup.h"
#include "school_database.h"
#include "school_server.h"
#include "seed.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#ifndef SCHOOL_BACKEND_DEFAULT_SEED
// This is the seed file used when --seed is not given; a build can define its own path.
#define SCHOOL_BACKEND_DEFAULT_SEED "seed.json"
#endif

namespace {

// These are both ends of a socket pair: the handler writes to [1] and the event loop reads [0].
int signalPipe[2] = {-1, -1};

// Only writes one byte, since a signal handler should make only async-signal-safe calls; the quit
// itself happens later in the event loop.
void onSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so the database is closed normally.
bool quitOnSignals(QCoreApplication& app) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return false;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
  // Reading the byte drains it, so the notifier does not fire again for the same signal.
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
    char byte;
    [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
    app.quit();
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

int fail(const QString& text) {
  std::fprintf(stderr, "school-backend: %s\n", qPrintable(text));
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("school-backend"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Local Brenvale school back-end over HTTPS on 127.0.0.1"));
  parser.addHelpOption();
  const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                      QStringLiteral("N"), QStringLiteral("8443"));
  const QCommandLineOption dataOption(QStringLiteral("data-dir"),
                                      QStringLiteral("Folder for the database, certificate and media."),
                                      QStringLiteral("D"), QStringLiteral("school-backend-data"));
  const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed file read on the first start."),
                                      QStringLiteral("FILE"), QStringLiteral(SCHOOL_BACKEND_DEFAULT_SEED));
  parser.addOptions({portOption, dataOption, seedOption});
  parser.process(app);

  bool portOk = false;
  // Accepts 0, which means any free port; the default is 8443.
  const uint port = parser.value(portOption).toUInt(&portOk);
  if (!portOk || port > 65535) return fail(QStringLiteral("--port takes a number from 0 to 65535"));

  const QString dataDir = QFileInfo(parser.value(dataOption)).absoluteFilePath();
  const QString mediaDir = QDir(dataDir).filePath(QStringLiteral("media"));
  if (!QDir().mkpath(mediaDir)) return fail(QStringLiteral("cannot create %1").arg(mediaDir));
  // The data folder is restricted to its owner, since it holds the private key.
  QFile::setPermissions(dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  QString error;
  const auto seed = backend::loadSeed(parser.value(seedOption), &error);
  if (!seed) return fail(error);

  backend::CertificateFiles certificate;
  if (!backend::ensureCertificate(dataDir, &certificate, &error)) return fail(error);
  // A signal that arrives during the set-up below leaves its byte in the socket pair and ends the
  // event loop as soon as it starts.
  if (!quitOnSignals(app)) return fail(QStringLiteral("cannot install the signal handlers"));

  // Listen first, so a taken port is reported before any slow set-up; nothing is answered until
  // the event loop runs, by which time the records and media are ready.
  backend::SchoolDatabase database;
  backend::SchoolServer server(database, mediaDir);
  if (!server.start(quint16(port), certificate, &error)) return fail(error);
  if (!backend::ensureMedia(mediaDir, *seed, &error)) return fail(error);
  // The database is opened and seeded only after the media step succeeds; any failure exits before
  // the event loop runs.
  if (!database.open(QDir(dataDir).filePath(QStringLiteral("school.db")), &error)) return fail(error);
  if (!database.seedIfEmpty(*seed, &error)) return fail(error);

  // These two lines are the only output on stdout, flushed at once so that a parent reading a pipe
  // sees them without waiting for exit.
  std::printf("base-url %s\nca-file %s\n", qPrintable(server.baseUrl()), qPrintable(certificate.certificate));
  std::fflush(stdout);
  return app.exec();
}
