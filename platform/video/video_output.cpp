#include "video_output.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>

#include "video/render_context.h"

namespace platform::video {

namespace {

class OutputRenderer : public QQuickFramebufferObject::Renderer {
public:
  QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override {
    return new QOpenGLFramebufferObject(size);
  }

  void synchronize(QQuickFramebufferObject* item) override {
    m_context = static_cast<VideoOutput*>(item)->currentContext();
  }

  void render() override {
    QOpenGLFramebufferObject* target = framebufferObject();
    if (m_context && m_context->live()) {
      m_context->render(target->handle(), target->size());
    } else {
      // No player's picture (yet, or any more): black, like a player without a video.
      QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
      gl->glClearColor(0, 0, 0, 1);
      gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    QQuickOpenGLUtils::resetOpenGLState();
  }

private:
  std::shared_ptr<RenderContext> m_context;
};

}  // namespace

VideoOutput::VideoOutput(QQuickItem* parent) : QQuickFramebufferObject(parent) {
  setFlag(ItemHasContents, true);
  // The scene graph's texture is drawn upright; libmpv writes rows from the top.
  setMirrorVertically(false);
}

void VideoOutput::setController(VideoController* controller) {
  if (m_controller == controller) return;
  if (m_controller) disconnect(m_controller, nullptr, this, nullptr);
  m_controller = controller;
  if (m_controller) connect(m_controller, &VideoController::attachedChanged, this, &VideoOutput::follow);
  follow();
  Q_EMIT controllerChanged();
}

void VideoOutput::follow() {
  disconnect(m_frames);
  const auto context = currentContext();
  if (context) m_frames = connect(context->notifier(), &FrameNotifier::frameReady, this, &QQuickItem::update);
  update();
}

std::shared_ptr<RenderContext> VideoOutput::currentContext() const {
  return m_controller ? m_controller->renderContext() : nullptr;
}

QQuickFramebufferObject::Renderer* VideoOutput::createRenderer() const { return new OutputRenderer; }

}  // namespace platform::video
