/*
 * Drives the desktop video player: on first completion it creates the player and its video
 * controller, then opens the URL asynchronously and marks isInitialized only if the state still
 * exists. A speed change updates the face and, when a player exists, its rate. A failure to create
 * or to open the player is logged and not rethrown, and destruction hands the player to release.
 */
#include "desktop_video_player.h"

#include <QLocale>
#include <QPointer>

#include "kit/assets.h"
#include "kit/async.h"
#include "kit/failure.h"
#include "kit/log.h"
#include "video/video_library.h"

namespace {

// The state went while the open was on its way: the update that follows the open cannot be
// made.
class DisposedState : public kit::Failure {
public:
  [[nodiscard]] QString printed() const override {
    return QStringLiteral("Bad state: setState() called after dispose(): the video player was removed");
  }
};

}  // namespace

CustomVideoPlayerState::CustomVideoPlayerState(QObject* parent) : QObject(parent) {}

// The borrowed controller pointer is cleared before the player that owns it is released.
CustomVideoPlayerState::~CustomVideoPlayerState() {
  _videoController = nullptr;
  platform::video::Player::release(std::move(_player));
}

void CustomVideoPlayerState::setVideoUrl(const QString& url) {
  if (m_videoUrl == url) return;
  m_videoUrl = url;
  Q_EMIT videoUrlChanged();
}

QList<double> CustomVideoPlayerState::speedValues() { return {0.5, 1.0, 1.5, 2.0}; }

QStringList CustomVideoPlayerState::speedLabels() {
  return {QStringLiteral("0.5x"), QStringLiteral("1.0x (Normal)"), QStringLiteral("1.5x"), QStringLiteral("2.0x")};
}

QUrl CustomVideoPlayerState::loadingAnimation() { return kit::assets::url(QStringLiteral("assets/icons/video_loading.json")); }

QString CustomVideoPlayerState::speedText(double speed) {
  QString text = QString::number(speed, 'g', QLocale::FloatingPointShortest);
  // The shortest form gives "1" for 1.0, so ".0" is appended to make "1.0", while 0.5 stays "0.5"
  // and exponent forms are left as they are.
  if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
  return text;
}

void CustomVideoPlayerState::componentComplete() {
  // A second completion never creates a second player.
  if (m_shown) return;
  m_shown = true;
  kit::startDetached(_initializeLibrary());
}

QCoro::Task<> CustomVideoPlayerState::_initializeLibrary() {
  try {
    // Start-up has loaded the library already; this returns at once.
    platform::VideoLibrary::ensureInitialized();
    _player = platform::video::Player::create();
    _videoController = new platform::video::VideoController(_player.get());
    // This is emitted before the open, so QML can bind to the player and the controller while the
    // video loads.
    Q_EMIT playerChanged();
    co_await _initializeVideo();
  } catch (...) {
    kit::console() << QStringLiteral("Error initializing video library: ") + kit::printedForm(std::current_exception());
  }
}

QCoro::Task<> CustomVideoPlayerState::_initializeVideo() {
  QPointer<CustomVideoPlayerState> self(this);
  try {
    co_await _player->open(m_videoUrl);
    // The await may outlive this object; throwing here turns that case into a logged failure
    // instead of a write to freed members.
    if (!self) throw DisposedState();
    _isInitialized = true;
    Q_EMIT isInitializedChanged();
  } catch (...) {
    kit::console() << QStringLiteral("Error opening video: ") + kit::printedForm(std::current_exception());
  }
}

void CustomVideoPlayerState::_changePlaybackSpeed(double speed) {
  // This rejects zero, negative speeds and NaN, because the negated comparison is true for NaN.
  if (!(speed > 0)) return;
  _playbackSpeed = speed;
  Q_EMIT playbackSpeedChanged();
  // Without a player (its creation failed) only the face changes.
  if (_player) _player->setRate(speed);
}
