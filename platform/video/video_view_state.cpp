/*
 * Backs the QML video view and acts on the Player reached through the chosen VideoController. It
 * passes control actions on to the player and formats the position text. It keeps the display
 * awake while the player plays and puts the view's window into and out of full screen. It pauses
 * playback when the application is suspended or hidden, or when the window is hidden. The
 * controller, view and window are held by QPointer, and their signal connections are rebuilt
 * whenever the controller or view changes.
 */
#include "video_view_state.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

#include "kit/translations.h"

namespace platform::video {

// Both connections last for the object's lifetime; labelsChanged makes QML read labels again after
// a language change.
VideoViewState::VideoViewState(QObject* parent) : QObject(parent) {
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &VideoViewState::applicationStateChanged);
  connect(&kit::Translations::instance(), &kit::Translations::languageChanged, this, &VideoViewState::labelsChanged);
}

// The labels are Arabic only when the language is "ar"; every other language gets English.
VideoViewLabels VideoViewState::labels() const {
  // The player's own words; the application's translation table holds none of them.
  if (kit::Translations::instance().language() == QLatin1String("ar")) {
    return {.video = QStringLiteral("الفيديو"),
            .play = QStringLiteral("تشغيل"),
            .pause = QStringLiteral("إيقاف مؤقت"),
            .previous = QStringLiteral("السابق"),
            .next = QStringLiteral("التالي"),
            .mute = QStringLiteral("كتم الصوت"),
            .unmute = QStringLiteral("إلغاء كتم الصوت"),
            .volume = QStringLiteral("مستوى الصوت"),
            .position = QStringLiteral("موضع التشغيل"),
            .fullScreen = QStringLiteral("ملء الشاشة"),
            .exitFullScreen = QStringLiteral("الخروج من ملء الشاشة")};
  }
  return {.video = QStringLiteral("Video"),
          .play = QStringLiteral("Play"),
          .pause = QStringLiteral("Pause"),
          .previous = QStringLiteral("Previous"),
          .next = QStringLiteral("Next"),
          .mute = QStringLiteral("Mute"),
          .unmute = QStringLiteral("Unmute"),
          .volume = QStringLiteral("Volume"),
          .position = QStringLiteral("Playing position"),
          .fullScreen = QStringLiteral("Full screen"),
          .exitFullScreen = QStringLiteral("Exit full screen")};
}

// Leaving full screen here restores the window's earlier visibility. The DisplayAwake member is
// destroyed afterwards.
VideoViewState::~VideoViewState() {
  // The page went: the window leaves full screen with it, the display may sleep again.
  if (m_fullScreen) exitFullScreen();
}

void VideoViewState::setController(VideoController* controller) {
  if (m_controller == controller) return;
  // The old player's connections to this object are all removed, so its signals no longer reach
  // this view.
  if (Player* old = player()) disconnect(old, nullptr, this, nullptr);
  m_controller = controller;
  if (Player* p = player()) {
    connect(p, &Player::playingChanged, this, &VideoViewState::followAwake);
    connect(p, &Player::positionChanged, this, &VideoViewState::positionTextChanged);
    connect(p, &Player::durationChanged, this, &VideoViewState::positionTextChanged);
    // This is queued because the controller is a child of the player. By the time the call runs
    // the controller is gone too, player() returns null, and the awake hold is released.
    connect(p, &QObject::destroyed, this, &VideoViewState::followAwake, Qt::QueuedConnection);
  }
  // Awake state and position text are refreshed at once for the new player, or for none.
  followAwake();
  Q_EMIT controllerChanged();
  Q_EMIT positionTextChanged();
}

void VideoViewState::setView(QQuickItem* view) {
  if (m_view == view) return;
  if (m_view) disconnect(m_view, nullptr, this, nullptr);
  m_view = view;
  // This watches only the current window: the previous visibility connection is dropped before a
  // new one is made.
  auto followWindow = [this] {
    disconnect(m_windowVisibility);
    m_window = m_view ? m_view->window() : nullptr;
    if (m_window)
      m_windowVisibility = connect(m_window, &QWindow::visibilityChanged, this, &VideoViewState::windowVisibilityChanged);
  };
  // Removing the old view's connections above also removes this lambda's connection to that view.
  if (m_view) connect(m_view, &QQuickItem::windowChanged, this, followWindow);
  followWindow();
  Q_EMIT viewChanged();
}

QString VideoViewState::clock(double seconds) {
  // Negative, NaN and infinite values become 0, and fractions are truncated: 3725.9 gives h=1,
  // m=2, s=5, "1:02:05"; 65 gives "1:05"; NaN gives "0:00".
  const qint64 total = seconds > 0 && std::isfinite(seconds) ? qint64(seconds) : 0;
  const qint64 h = total / 3600, m = (total / 60) % 60, s = total % 60;
  if (h > 0) return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

QString VideoViewState::positionText() const {
  const Player* p = player();
  return clock(p ? p->position() : 0) + QStringLiteral(" / ") + clock(p ? p->duration() : 0);
}

void VideoViewState::followAwake() {
  // displayHeldAwakeChanged is emitted only when the hold actually flips.
  const bool before = m_awake.held();
  const Player* p = player();
  m_awake.setHeld(p && p->playing());
  if (m_awake.held() != before) Q_EMIT displayHeldAwakeChanged();
}

void VideoViewState::playOrPause() {
  if (Player* p = player()) p->playOrPause();
}
void VideoViewState::previous() {
  if (Player* p = player()) p->previous();
}
void VideoViewState::next() {
  if (Player* p = player()) p->next();
}
void VideoViewState::seek(double seconds) {
  if (Player* p = player()) p->seek(seconds);
}
void VideoViewState::setVolume(double volume) {
  if (Player* p = player()) p->setVolume(volume);
}
void VideoViewState::toggleMute() {
  if (Player* p = player()) p->setMuted(!p->muted());
}

// m_fullScreen is set even without a window, so exitFullScreen still reports the change.
void VideoViewState::enterFullScreen() {
  if (m_fullScreen) return;
  if (m_window) {
    m_visibilityBefore = m_window->visibility();
    // A window that is already full screen is recorded as Windowed, so leaving full screen never
    // restores full screen.
    if (m_visibilityBefore == QWindow::FullScreen) m_visibilityBefore = QWindow::Windowed;
    m_window->showFullScreen();
  }
  m_fullScreen = true;
  Q_EMIT fullScreenChanged();
}

void VideoViewState::exitFullScreen() {
  if (!m_fullScreen) return;
  m_fullScreen = false;
  // The earlier visibility is restored only if the window is still full screen, so a window that
  // left full screen by other means keeps its current state.
  if (m_window && m_window->visibility() == QWindow::FullScreen) m_window->setVisibility(m_visibilityBefore);
  Q_EMIT fullScreenChanged();
}

// Playback is only paused here; nothing resumes it later.
void VideoViewState::pauseIfPlaying() {
  Player* p = player();
  if (p && p->playing()) p->pause();
}

void VideoViewState::applicationStateChanged(Qt::ApplicationState state) {
  if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) pauseIfPlaying();
}

// Only Hidden pauses playback; a minimised window does not.
void VideoViewState::windowVisibilityChanged(QWindow::Visibility visibility) {
  if (visibility == QWindow::Hidden) pauseIfPlaying();
}

}  // namespace platform::video
