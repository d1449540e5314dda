/*
 * Prepares the data folder by running external command-line tools. ensureCertificate checks the
 * existing PEM pair with certificateUsable and runs openssl only when the pair is missing,
 * unreadable, not an EC key, or within a day of expiry. ensureMedia turns each missing seed
 * picture into a convert job and each missing seed video into an ffmpeg job. It hands the list to
 * runJobs, which runs them in batches and moves each .part output to its final name. Each tool is
 * looked up once, and only when a job needs it.
 */
#include "data_setup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QStandardPaths>
#include <QThread>

#include <memory>

namespace backend {

namespace {

// Describes one tool run: the program writes partFile, which runJobs renames to finalFile only
// after a clean exit.
struct Job {
  QString program;
  QStringList arguments;
  QString partFile;
  QString finalFile;
};

// Returns the full path, or an empty string after setting *error, so callers test isEmpty.
QString findTool(const QString& name, QString* error) {
  const QString path = QStandardPaths::findExecutable(name);
  if (path.isEmpty()) *error = QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(name);
  return path;
}

// Runs the jobs a few at a time; stops at the first failure.
bool runJobs(const QList<Job>& jobs, QString* error) {
  // The batch size is at least 2. With 10 jobs and 4 threads, the batches are 0–3, 4–7 and 8–9,
  // and each batch is fully started before any of its jobs is waited on.
  const int parallel = qMax(2, QThread::idealThreadCount());
  for (qsizetype start = 0; start < jobs.size(); start += parallel) {
    std::vector<std::unique_ptr<QProcess>> running;
    const qsizetype end = qMin(jobs.size(), start + parallel);
    for (qsizetype i = start; i < end; ++i) {
      auto process = std::make_unique<QProcess>();
      process->setProcessChannelMode(QProcess::SeparateChannels);
      process->setStandardInputFile(QProcess::nullDevice());
      process->start(jobs[i].program, jobs[i].arguments);
      running.push_back(std::move(process));
    }
    bool ok = true;
    for (qsizetype i = start; i < end; ++i) {
      QProcess& process = *running[size_t(i - start)];
      const Job& job = jobs[i];
      // Each process gets up to 120 seconds of its own wait, counted from when this loop reaches
      // it.
      const bool finished = process.waitForFinished(120000);
      if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Only the first failure's message is kept; later failures in the same batch are still
        // waited for and cleaned up.
        if (ok) {
          *error = QStringLiteral("%1 failed for %2: %3")
                       .arg(QFileInfo(job.program).fileName(), job.finalFile,
                            QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        }
        // A timed-out process is killed and reaped before its part file is removed.
        if (!finished) {
          process.kill();
          process.waitForFinished();
        }
        QFile::remove(job.partFile);
        ok = false;
        continue;
      }
      // The old final file is removed first because QFile::rename does not overwrite an existing
      // target.
      QFile::remove(job.finalFile);
      if (ok && !QFile::rename(job.partFile, job.finalFile)) {
        *error = QStringLiteral("cannot write %1").arg(job.finalFile);
        ok = false;
      }
    }
    // A failing batch ends the run only after all its processes have been handled; later batches
    // never start.
    if (!ok) return false;
  }
  return true;
}

// A pair is usable when both files can be read, the certificate parses as PEM, the key parses as
// an EC PEM key, and the certificate stays valid for more than one more day.
bool certificateUsable(const CertificateFiles& files) {
  QFile certFile(files.certificate);
  QFile keyFile(files.key);
  if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) return false;
  const QList<QSslCertificate> certs = QSslCertificate::fromData(certFile.readAll(), QSsl::Pem);
  const QByteArray keyPem = keyFile.readAll();
  if (certs.isEmpty() || QSslKey(keyPem, QSsl::Ec, QSsl::Pem).isNull()) return false;
  return certs.first().expiryDate() > QDateTime::currentDateTimeUtc().addDays(1);
}

// Returns the first existing DejaVu font path, or empty, in which case picture labels are left
// out.
QString fontFile() {
  for (const char* candidate : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    if (QFileInfo::exists(QLatin1String(candidate))) return QLatin1String(candidate);
  }
  return {};
}

}  // namespace

bool ensureCertificate(const QString& dataDir, CertificateFiles* files, QString* error) {
  const QDir dir(dataDir);
  files->certificate = dir.absoluteFilePath(QStringLiteral("cert.pem"));
  files->key = dir.absoluteFilePath(QStringLiteral("key.pem"));
  // A usable pair is kept as it is, so restarts reuse the same certificate.
  if (certificateUsable(*files)) return true;

  const QString openssl = findTool(QStringLiteral("openssl"), error);
  if (openssl.isEmpty()) return false;
  const QString certPart = files->certificate + QStringLiteral(".part");
  const QString keyPart = files->key + QStringLiteral(".part");
  QProcess process;
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(openssl, {
      QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
      QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
      QStringLiteral("-keyout"), keyPart, QStringLiteral("-out"), certPart,
      QStringLiteral("-days"), QStringLiteral("825"),
      QStringLiteral("-subj"), QStringLiteral("/O=Brenvale School/CN=Brenvale local school back-end"),
      QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
      QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
      QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,digitalSignature,keyCertSign"),
      QStringLiteral("-addext"), QStringLiteral("extendedKeyUsage=serverAuth"),
  });
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    *error = QStringLiteral("openssl could not make the certificate: %1")
                 .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    QFile::remove(certPart);
    QFile::remove(keyPart);
    return false;
  }
  // The key is restricted to its owner before it takes its final name.
  QFile::setPermissions(keyPart, QFile::ReadOwner | QFile::WriteOwner);
  QFile::remove(files->certificate);
  QFile::remove(files->key);
  // The key is renamed before the certificate; if the second rename fails, the next start finds no
  // usable pair and generates both again.
  if (!QFile::rename(keyPart, files->key) || !QFile::rename(certPart, files->certificate)) {
    *error = QStringLiteral("cannot write the certificate files in %1").arg(dataDir);
    return false;
  }
  return true;
}

bool ensureMedia(const QString& mediaDir, const Seed& seed, QString* error) {
  const QDir dir(mediaDir);
  QList<Job> jobs;
  // Returns no job when the target already exists as a file, so only missing media are made;
  // otherwise it creates the folder and names a .part file next to the target.
  auto prepare = [&](const QString& file) -> std::optional<Job> {
    const QString target = dir.absoluteFilePath(file);
    if (QFileInfo(target).isFile()) return std::nullopt;
    QDir().mkpath(QFileInfo(target).absolutePath());
    return Job{{}, {}, target + QStringLiteral(".part"), target};
  };

  QString convert;
  const QString font = fontFile();
  for (const SeedPicture& p : seed.pictures) {
    auto job = prepare(p.file);
    if (!job) continue;
    // convert is looked up on the first picture that needs it; when nothing needs making, neither
    // tool has to be installed.
    if (convert.isEmpty() && (convert = findTool(QStringLiteral("convert"), error)).isEmpty()) return false;
    job->program = convert;
    job->arguments = {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(p.width).arg(p.height),
                      QStringLiteral("gradient:%1-%2").arg(p.fromColour, p.toColour)};
    // The point size is two fifths of the shorter side, divided by one for each started group of
    // three characters, with a minimum of 10. For example, a 400 × 300 picture with a 7-character
    // label gets 120 / 3 = 40.
    if (!p.label.isEmpty() && !font.isEmpty()) {
      job->arguments << QStringLiteral("-font") << font << QStringLiteral("-fill") << QStringLiteral("white")
                     << QStringLiteral("-gravity") << QStringLiteral("center") << QStringLiteral("-pointsize")
                     << QString::number(qMax(10, qMin(p.width, p.height) * 2 / 5 /
                                                     qMax<qsizetype>(1, (p.label.size() + 2) / 3)))
                     << QStringLiteral("-annotate") << QStringLiteral("0") << p.label;
    }
    // The PNG: prefix sets the output format explicitly instead of leaving convert to infer it
    // from the .part name.
    job->arguments << QStringLiteral("PNG:") + job->partFile;
    jobs.append(*job);
  }
  QString ffmpeg;
  for (const SeedVideo& v : seed.videos) {
    auto job = prepare(v.file);
    if (!job) continue;
    if (ffmpeg.isEmpty() && (ffmpeg = findTool(QStringLiteral("ffmpeg"), error)).isEmpty()) return false;
    job->program = ffmpeg;
    // Generates v.seconds of the named lavfi pattern at 320 × 240 and 25 fps, encoded as H.264
    // yuv420p MP4. +faststart puts the index at the front of the file, and -f mp4 names the format
    // explicitly because the .part name has no recognised extension.
    job->arguments = {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("%1=duration=%2:size=320x240:rate=25").arg(v.pattern).arg(v.seconds),
                      QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                      QStringLiteral("veryfast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                      QStringLiteral("-movflags"), QStringLiteral("+faststart"), QStringLiteral("-f"),
                      QStringLiteral("mp4"), QStringLiteral("-y"), job->partFile};
    jobs.append(*job);
  }
  // Every target folder is checked before any tool starts, since prepare ignores mkpath's result.
  for (const Job& job : jobs) {
    if (!QFileInfo(QFileInfo(job.finalFile).absolutePath()).isDir()) {
      *error = QStringLiteral("cannot create the folder for %1").arg(job.finalFile);
      return false;
    }
  }
  return runJobs(jobs, error);
}

}  // namespace backend
