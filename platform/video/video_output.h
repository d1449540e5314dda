// Shows a video controller's picture in the scene: libmpv renders into a framebuffer of the
// item's size on the render thread, the picture scaled to fit without cropping, centred on
// black. Needs the OpenGL scene graph; elsewhere it stays black.
#pragma once

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "video/video_controller.h"

namespace platform::video {

class RenderContext;

class VideoOutput : public QQuickFramebufferObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(platform::video::VideoController* controller READ controller WRITE setController NOTIFY controllerChanged)
public:
  explicit VideoOutput(QQuickItem* parent = nullptr);

  [[nodiscard]] VideoController* controller() const { return m_controller; }
  void setController(VideoController* controller);

  Renderer* createRenderer() const override;
  // UI thread, while the render thread waits: what the renderer draws from.
  [[nodiscard]] std::shared_ptr<RenderContext> currentContext() const;

Q_SIGNALS:
  void controllerChanged();

private:
  void follow();

  QPointer<VideoController> m_controller;
  QMetaObject::Connection m_frames;
};

}  // namespace platform::video
