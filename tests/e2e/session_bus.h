// A D-Bus session of one runner's own: a private dbus-daemon whose services (the accessibility
// bus launcher, the registry) start only when someone asks for them, with their sockets in a
// runtime folder of this session, so that parallel runs on one machine never meet.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace e2e {

class SessionBus {
public:
  // runtimeDir: an empty folder for the session's sockets (XDG_RUNTIME_DIR of its services).
  explicit SessionBus(QString runtimeDir);
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  // Starts the daemon; false (with errorString) when it does not come up within timeoutMs.
  bool start(int timeoutMs = 30000);
  [[nodiscard]] QString address() const { return m_address; }
  [[nodiscard]] QString errorString() const { return m_error; }
  // What a program needs in its environment to join the session.
  void addTo(QProcessEnvironment& env) const;

private:
  QString m_runtimeDir;
  QProcess m_daemon;
  QString m_address;
  QString m_error;
};

}  // namespace e2e
