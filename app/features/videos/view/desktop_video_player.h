// `CustomVideoPlayer`'s state: the player and its video controller, made when the player is
// first shown; the open of the video; the playback speed. CustomVideoPlayer.qml lays it out.
#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

#include "video/player.h"
#include "video/video_controller.h"

class CustomVideoPlayerState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QString videoUrl READ videoUrl WRITE setVideoUrl NOTIFY videoUrlChanged)
  Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY isInitializedChanged)
  Q_PROPERTY(double playbackSpeed READ playbackSpeed NOTIFY playbackSpeedChanged)
  // The speed button's face: "0.5", "1.0", "1.5", "2.0".
  Q_PROPERTY(QString speedFace READ speedFace NOTIFY playbackSpeedChanged)
  Q_PROPERTY(platform::video::Player* player READ player NOTIFY playerChanged)
  Q_PROPERTY(platform::video::VideoController* videoController READ videoController NOTIFY playerChanged)
  // The speed menu's entries, in order: each one's speed and its label.
  Q_PROPERTY(QList<double> speedValues READ speedValues CONSTANT)
  Q_PROPERTY(QStringList speedLabels READ speedLabels CONSTANT)
  Q_PROPERTY(QUrl loadingAnimation READ loadingAnimation CONSTANT)
public:
  explicit CustomVideoPlayerState(QObject* parent = nullptr);
  // The removal: the player is released (not waited for).
  ~CustomVideoPlayerState() override;

  [[nodiscard]] QString videoUrl() const { return m_videoUrl; }
  // Read once, when the player is first shown; a later change does not reopen the player.
  void setVideoUrl(const QString& url);
  [[nodiscard]] bool isInitialized() const { return _isInitialized; }
  [[nodiscard]] double playbackSpeed() const { return _playbackSpeed; }
  [[nodiscard]] QString speedFace() const { return speedText(_playbackSpeed); }
  [[nodiscard]] platform::video::Player* player() const { return _player.get(); }
  [[nodiscard]] platform::video::VideoController* videoController() const { return _videoController; }
  [[nodiscard]] static QList<double> speedValues();
  [[nodiscard]] static QStringList speedLabels();
  [[nodiscard]] static QUrl loadingAnimation();

  // A speed as the face shows it: a decimal number with at least one digit after the point.
  [[nodiscard]] static QString speedText(double speed);

  Q_INVOKABLE void _changePlaybackSpeed(double speed);

  // QQmlParserStatus: the player is complete, so it is shown for the first time.
  void classBegin() override {}
  void componentComplete() override;

Q_SIGNALS:
  void videoUrlChanged();
  void isInitializedChanged();
  void playbackSpeedChanged();
  void playerChanged();

private:
  QCoro::Task<> _initializeLibrary();
  QCoro::Task<> _initializeVideo();

  QString m_videoUrl;
  bool m_shown = false;
  std::unique_ptr<platform::video::Player> _player;
  platform::video::VideoController* _videoController = nullptr;  // owned by _player
  bool _isInitialized = false;
  double _playbackSpeed = 1.0;
};
