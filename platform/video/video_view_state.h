// The video view's behaviour: its on-screen controls' actions and texts, full screen in and
// out, the display kept awake while the video plays in the view, and playback paused when the
// application is suspended or hidden (and not resumed by itself). VideoView.qml lays it out.
#pragma once

#include <QObject>
#include <QString>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include "video/display_awake.h"
#include "video/player.h"
#include "video/video_controller.h"

class QQuickItem;

namespace platform::video {

// The controls' names for screen readers, in the interface language.
struct VideoViewLabels {
  Q_GADGET
  QML_VALUE_TYPE(videoViewLabels)
  Q_PROPERTY(QString video MEMBER video CONSTANT)
  Q_PROPERTY(QString play MEMBER play CONSTANT)
  Q_PROPERTY(QString pause MEMBER pause CONSTANT)
  Q_PROPERTY(QString previous MEMBER previous CONSTANT)
  Q_PROPERTY(QString next MEMBER next CONSTANT)
  Q_PROPERTY(QString mute MEMBER mute CONSTANT)
  Q_PROPERTY(QString unmute MEMBER unmute CONSTANT)
  Q_PROPERTY(QString volume MEMBER volume CONSTANT)
  Q_PROPERTY(QString position MEMBER position CONSTANT)
  Q_PROPERTY(QString fullScreen MEMBER fullScreen CONSTANT)
  Q_PROPERTY(QString exitFullScreen MEMBER exitFullScreen CONSTANT)
public:
  QString video, play, pause, previous, next, mute, unmute, volume, position, fullScreen, exitFullScreen;
};

class VideoViewState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(platform::video::VideoController* controller READ controller WRITE setController NOTIFY controllerChanged)
  Q_PROPERTY(platform::video::Player* player READ player NOTIFY controllerChanged)
  // The view's item: its window goes full screen.
  Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
  Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY fullScreenChanged)
  Q_PROPERTY(QString positionText READ positionText NOTIFY positionTextChanged)
  Q_PROPERTY(bool displayHeldAwake READ displayHeldAwake NOTIFY displayHeldAwakeChanged)
  Q_PROPERTY(platform::video::VideoViewLabels labels READ labels NOTIFY labelsChanged)
public:
  explicit VideoViewState(QObject* parent = nullptr);
  ~VideoViewState() override;

  [[nodiscard]] VideoController* controller() const { return m_controller; }
  void setController(VideoController* controller);
  [[nodiscard]] Player* player() const { return m_controller ? m_controller->player() : nullptr; }
  [[nodiscard]] QQuickItem* view() const { return m_view; }
  void setView(QQuickItem* view);
  [[nodiscard]] bool fullScreen() const { return m_fullScreen; }
  [[nodiscard]] QString positionText() const;
  [[nodiscard]] bool displayHeldAwake() const { return m_awake.held(); }
  [[nodiscard]] VideoViewLabels labels() const;

  Q_INVOKABLE void playOrPause();
  Q_INVOKABLE void previous();
  Q_INVOKABLE void next();
  Q_INVOKABLE void seek(double seconds);
  Q_INVOKABLE void setVolume(double volume);
  Q_INVOKABLE void toggleMute();
  Q_INVOKABLE void enterFullScreen();
  Q_INVOKABLE void exitFullScreen();
  Q_INVOKABLE void toggleFullScreen() { m_fullScreen ? exitFullScreen() : enterFullScreen(); }

  // "m:ss" (or "h:mm:ss" from an hour on).
  [[nodiscard]] static QString clock(double seconds);

Q_SIGNALS:
  void controllerChanged();
  void viewChanged();
  void fullScreenChanged();
  void positionTextChanged();
  void displayHeldAwakeChanged();
  void labelsChanged();

private:
  void followAwake();
  void applicationStateChanged(Qt::ApplicationState state);
  void windowVisibilityChanged(QWindow::Visibility visibility);
  void pauseIfPlaying();

  QPointer<VideoController> m_controller;
  QPointer<QQuickItem> m_view;
  QPointer<QWindow> m_window;
  QMetaObject::Connection m_windowVisibility;
  DisplayAwake m_awake;
  bool m_fullScreen = false;
  QWindow::Visibility m_visibilityBefore = QWindow::Windowed;
};

}  // namespace platform::video
