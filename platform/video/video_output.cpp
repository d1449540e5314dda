#include "video_output.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSGSimpleTextureNode>

#include <atomic>

#include "video/render_context.h"

namespace platform::video {

namespace {

// Render thread: the item's framebuffer, drawn into before the window's frame is rendered.
class OutputNode : public QObject, public QSGSimpleTextureNode {
public:
  explicit OutputNode(QQuickWindow* window) : m_window(window) {
    connect(window, &QQuickWindow::beforeRendering, this, &OutputNode::draw, Qt::DirectConnection);
  }
  ~OutputNode() override = default;

  // Sync phase (the UI thread waits): the framebuffer follows the item's size in pixels.
  void sync(const QSize& pixels, std::shared_ptr<RenderContext> context) {
    m_context = std::move(context);
    if (!m_framebuffer || m_framebuffer->size() != pixels) {
      // The new framebuffer and its texture replace the old ones, which go after the swap.
      auto framebuffer = std::make_unique<QOpenGLFramebufferObject>(pixels);
      std::unique_ptr<QSGTexture> texture(
          QNativeInterface::QSGOpenGLTexture::fromNative(framebuffer->texture(), m_window, pixels));
      setTexture(texture.get());
      m_texture = std::move(texture);
      m_framebuffer = std::move(framebuffer);
    }
    m_pending = true;
  }

private:
  void draw() {
    if (!m_pending.exchange(false) || !m_framebuffer) return;
    m_window->beginExternalCommands();
    // The scene graph leaves its own state bound (scissor, program, ...); libmpv expects the defaults.
    QQuickOpenGLUtils::resetOpenGLState();
    if (m_context && m_context->live()) {
      m_context->render(m_framebuffer->handle(), m_framebuffer->size());
    } else {
      // No picture (yet, or any more): black, like a player without a video.
      m_framebuffer->bind();
      QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
      gl->glViewport(0, 0, m_framebuffer->width(), m_framebuffer->height());
      gl->glClearColor(0, 0, 0, 1);
      gl->glClear(GL_COLOR_BUFFER_BIT);
      m_framebuffer->release();
    }
    QQuickOpenGLUtils::resetOpenGLState();
    m_window->endExternalCommands();
  }

  QQuickWindow* m_window;
  std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
  std::unique_ptr<QSGTexture> m_texture;  // not owned by the node: replaced on resizes
  std::shared_ptr<RenderContext> m_context;
  std::atomic<bool> m_pending{false};
};

}  // namespace

VideoOutput::VideoOutput(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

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

void VideoOutput::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) update();
}

std::shared_ptr<RenderContext> VideoOutput::currentContext() const {
  return m_controller ? m_controller->renderContext() : nullptr;
}

QSGNode* VideoOutput::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  QQuickWindow* win = window();
  const QSize pixels = (size() * (win ? win->effectiveDevicePixelRatio() : 1.0)).toSize();
  if (!win || pixels.isEmpty() || win->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) {
    delete old;
    return nullptr;
  }
  auto* node = static_cast<OutputNode*>(old);
  if (!node) node = new OutputNode(win);
  node->sync(pixels, currentContext());
  node->setRect(boundingRect());
  node->markDirty(QSGNode::DirtyMaterial);
  return node;
}

}  // namespace platform::video
