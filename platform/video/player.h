// The media player: one libmpv core, driven from the UI thread with libmpv's asynchronous calls
// only, so that the UI thread never waits on the core. Its state (position, pause, rate, ...)
// is libmpv's own, observed and mirrored here.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <map>
#include <memory>

#include "video/mpv_core.h"
#include "video/wait_list.h"

namespace platform::video {

class VideoController;

class Player : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the video player's state")
  Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged)
  Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
  Q_PROPERTY(double rate READ rate NOTIFY rateChanged)
  Q_PROPERTY(double position READ position NOTIFY positionChanged)
  Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
  Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
  Q_PROPERTY(bool muted READ muted NOTIFY mutedChanged)
  Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY playlistChanged)
  Q_PROPERTY(bool hasNext READ hasNext NOTIFY playlistChanged)
public:
  // A player with the library's default configuration; throws kit::AppException when the
  // library is not initialised or refuses to make one.
  [[nodiscard]] static std::unique_ptr<Player> create();
  ~Player() override;

  // Makes the address the player's only media and starts playing it. Waits for the video
  // controller's output first (attached or failed); completes once the player has taken the
  // item, before any picture. Throws kit::AppException when the core refuses a step.
  QCoro::Task<> open(QString url);
  // The playback rate, a factor greater than 0; not waited for.
  void setRate(double rate);
  void play();
  void pause();
  void playOrPause();
  void seek(double seconds);
  void setVolume(double volume);
  void setMuted(bool muted);
  void previous();
  void next();

  // Stops playback and frees the player with its video output, once an open in progress has
  // completed. Nothing to wait for.
  static void release(std::unique_ptr<Player> player);

  [[nodiscard]] bool paused() const { return m_paused; }
  [[nodiscard]] bool playing() const { return m_loaded && !m_paused && !m_idle && !m_eof; }
  [[nodiscard]] double rate() const { return m_rate; }
  // In steps of a quarter second (the core's own value changes with every picture).
  [[nodiscard]] double position() const { return m_shownPosition; }
  [[nodiscard]] double duration() const { return m_duration; }
  [[nodiscard]] double volume() const { return m_volume; }
  [[nodiscard]] bool muted() const { return m_muted; }
  [[nodiscard]] bool hasPrevious() const { return m_playlistPos > 0; }
  [[nodiscard]] bool hasNext() const { return m_playlistPos >= 0 && m_playlistPos + 1 < m_playlistCount; }

  [[nodiscard]] const std::shared_ptr<MpvCore>& core() const { return m_core; }
  [[nodiscard]] VideoController* videoController() const { return m_controller; }

Q_SIGNALS:
  void pausedChanged();
  void playingChanged();
  void rateChanged();
  void positionChanged();
  void durationChanged();
  void volumeChanged();
  void mutedChanged();
  void playlistChanged();

private:
  friend class VideoController;
  explicit Player(std::shared_ptr<MpvCore> core);
  static void onWakeup(void* self);
  void drainEvents();
  void handleEvent(const struct mpv_event& event);
  void propertyChanged(const struct mpv_event_property& property);
  quint64 command(const QList<QByteArray>& arguments);
  quint64 setFlag(const char* name, bool value);
  quint64 setDouble(const char* name, double value);
  quint64 setInt(const char* name, qint64 value);
  QCoro::Task<> run(quint64 id, QString step);
  // The core's reply to a request, once it has come (libmpv's error code, 0 for success).
  struct ReplyAwaiter {
    Player* player;
    quint64 id;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { player->m_replyWaiters[id] = handle; }
    int await_resume() const;
  };
  void replied(quint64 id, int error);
  void openSettled();
  class OpenSettle;
  static constexpr int kOpenSteps = 5;
  quint64 openStep(int step, const QByteArray& url);
  static QString openStepName(int step);
  static QCoro::Task<> releaseLater(Player* player);
  void shutDown();
  void updatePlaying(bool before);
  void setPosition(double position);

  // The video controller's part: its attachment is under way until attachFinished().
  void attachStarted(VideoController* controller);
  void attachFinished();

  std::shared_ptr<MpvCore> m_core;
  std::map<quint64, std::coroutine_handle<>> m_replyWaiters;
  std::map<quint64, int> m_replies;
  WaitList m_attachWaiters;
  WaitList m_openWaiters;
  VideoController* m_controller = nullptr;
  bool m_attaching = false;
  int m_opening = 0;
  bool m_shutDown = false;
  quint64 m_nextRequest = 1;
  QString m_lastError;

  bool m_paused = false;
  bool m_loaded = false;
  bool m_idle = true;
  bool m_eof = false;
  double m_rate = 1.0;
  double m_position = 0;
  double m_shownPosition = 0;
  double m_duration = 0;
  double m_volume = 100;
  bool m_muted = false;
  qint64 m_playlistPos = -1;
  qint64 m_playlistCount = 0;
};

}  // namespace platform::video
