#include "session_bus.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

namespace e2e {

SessionBus::SessionBus(QString runtimeDir) : m_runtimeDir(std::move(runtimeDir)) {}

SessionBus::~SessionBus() {
  if (m_daemon.state() == QProcess::NotRunning) return;
  // Its activated services leave when their session does.
  m_daemon.terminate();
  if (!m_daemon.waitForFinished(5000)) m_daemon.kill();
  m_daemon.waitForFinished(2000);
}

bool SessionBus::start(int timeoutMs) {
  QDir().mkpath(m_runtimeDir);
  QFile::setPermissions(m_runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The services inherit this environment. Without a display, the bus launcher does not publish
  // its address on the X server's root window, where a runner of a later session would find it.
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir);
  m_daemon.setProcessEnvironment(env);
  m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  m_daemon.start(QStringLiteral(DBUS_DAEMON),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                  QStringLiteral("--address=unix:dir=") + m_runtimeDir, QStringLiteral("--print-address=1")});
  if (!m_daemon.waitForStarted(timeoutMs)) {
    m_error = m_daemon.errorString();
    return false;
  }
  const QDeadlineTimer deadline(timeoutMs);
  QByteArray out;
  while (!out.contains('\n')) {
    if (deadline.hasExpired() || !m_daemon.waitForReadyRead(int(deadline.remainingTime()))) {
      m_error = QStringLiteral("dbus-daemon printed no address");
      return false;
    }
    out += m_daemon.readAllStandardOutput();
  }
  m_address = QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
  return !m_address.isEmpty();
}

void SessionBus::addTo(QProcessEnvironment& env) const {
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir);
}

}  // namespace e2e
