// Shows a video controller's picture in the scene: libmpv renders into a framebuffer of the
// item's size on the render thread, at the start of the frame that shows it (so a new picture
// costs one frame of the window, not two), scaled to fit without cropping, centred on black.
// Needs the OpenGL scene graph; elsewhere the item stays empty.
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "video/video_controller.h"

namespace platform::video {

class RenderContext;

class VideoOutput : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(platform::video::VideoController* controller READ controller WRITE setController NOTIFY controllerChanged)
public:
  explicit VideoOutput(QQuickItem* parent = nullptr);

  [[nodiscard]] VideoController* controller() const { return m_controller; }
  void setController(VideoController* controller);

Q_SIGNALS:
  void controllerChanged();

protected:
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
  void follow();
  [[nodiscard]] std::shared_ptr<RenderContext> currentContext() const;

  QPointer<VideoController> m_controller;
  QMetaObject::Connection m_frames;
};

}  // namespace platform::video
