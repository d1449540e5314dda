// Keeps the display awake while held: on Linux the desktop's screen-saver inhibition over D-Bus
// (org.freedesktop.ScreenSaver) when the session offers it, and quietly nothing when not; on
// Windows the thread's execution state.
#pragma once

#include <QObject>

#include <memory>

namespace platform::video {

class DisplayAwake : public QObject {
  Q_OBJECT
public:
  explicit DisplayAwake(QObject* parent = nullptr);
  ~DisplayAwake() override;

  // Holding twice is holding once; letting go while the request is on its way lets go once the
  // answer has come.
  void setHeld(bool held);
  [[nodiscard]] bool held() const { return m_held; }

private:
  void inhibit();
  void release();

  // Shared with an answer on its way, which may arrive after the holder has gone.
  struct State {
    bool held = false;
    bool requested = false;  // an Inhibit call is on its way
    quint32 cookie = 0;      // the desktop's cookie while inhibited
    bool inhibited = false;
  };
  static void releaseState(State& state);

  bool m_held = false;
  std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace platform::video
