/*
 * Keeps the display awake while setHeld(true) is in force. On Windows a count shared by all
 * holders sets the thread's execution state for the first holder and clears it for the last.
 * Elsewhere an asynchronous Inhibit call returns a cookie that UnInhibit later hands back, and the
 * shared State lets an answer that arrives late see whether the holder still wants it.
 */
#include "display_awake.h"

#include <QCoreApplication>

#if defined(Q_OS_WIN)
#  include <windows.h>
#else
#  include <QDBusConnection>
#  include <QDBusConnectionInterface>
#  include <QDBusMessage>
#  include <QDBusPendingCallWatcher>
#  include <QDBusPendingReply>
#endif

namespace platform::video {

namespace {
#if !defined(Q_OS_WIN)
constexpr auto kService = "org.freedesktop.ScreenSaver";
constexpr auto kPath = "/org/freedesktop/ScreenSaver";
constexpr auto kInterface = "org.freedesktop.ScreenSaver";

QDBusMessage screenSaverCall(const char* method) {
  return QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                        QString::fromLatin1(kInterface), QString::fromLatin1(method));
}
#else
// The execution state belongs to the thread; every holder on the UI thread shares it.
int g_holders = 0;
#endif
}  // namespace

DisplayAwake::DisplayAwake(QObject* parent) : QObject(parent) {}

// Letting go on destruction makes a holder deleted while held give back its inhibition or its
// count.
DisplayAwake::~DisplayAwake() { setHeld(false); }

void DisplayAwake::setHeld(bool held) {
  if (held == m_held) return;
  m_held = held;
  // Set before the call, so an Inhibit answer still on its way sees the latest wish.
  m_state->held = held;
  held ? inhibit() : release();
}

#if defined(Q_OS_WIN)

void DisplayAwake::inhibit() {
  if (g_holders++ == 0) SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
}

void DisplayAwake::release() {
  if (--g_holders == 0) SetThreadExecutionState(ES_CONTINUOUS);
}

void DisplayAwake::releaseState(State&) {}

#else

void DisplayAwake::inhibit() {
  State& state = *m_state;
  // Holding again while a request is out, or after it succeeded, sends nothing more: true, false,
  // true during one request ends with the answer keeping the inhibition.
  if (state.requested || state.inhibited) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Without a session bus nothing is requested, and a later release does nothing.
  if (!bus.isConnected()) return;
  QDBusMessage call = screenSaverCall("Inhibit");
  const QString name = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("brenvaleschool")
                                                                      : QCoreApplication::applicationName();
  call << name << QStringLiteral("Playing a lesson video");
  state.requested = true;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [shared = m_state](QDBusPendingCallWatcher* w) {
                     w->deleteLater();
                     shared->requested = false;
                     const QDBusPendingReply<quint32> reply = *w;
                     // No screen saver on this desktop: nothing to hold.
                     if (reply.isError()) return;
                     shared->cookie = reply.value();
                     shared->inhibited = true;
                     // The holder let go while the call was out, so the inhibition is undone at
                     // once.
                     if (!shared->held) releaseState(*shared);
                   });
}

void DisplayAwake::release() { releaseState(*m_state); }

void DisplayAwake::releaseState(State& state) {
  if (!state.inhibited) return;  // not (yet) inhibited: the answer's handler lets go
  state.inhibited = false;
  QDBusMessage call = screenSaverCall("UnInhibit");
  call << state.cookie;
  QDBusConnection::sessionBus().asyncCall(call);
}

#endif

}  // namespace platform::video
