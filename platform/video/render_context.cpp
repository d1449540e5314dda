#include "render_context.h"

#include <QOpenGLContext>

namespace platform::video {

namespace {
void* procAddress(void*, const char* name) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}
}  // namespace

RenderContext::RenderContext(std::shared_ptr<MpvCore> core)
    : m_core(std::move(core)), m_notifier(new FrameNotifier) {}

RenderContext::~RenderContext() {
  // The hub frees every context it made before letting go of it.
  Q_ASSERT(!m_context);
}

bool RenderContext::create() {
  const std::lock_guard lock(m_mutex);
  if (m_context) return true;
  if (m_freed || !QOpenGLContext::currentContext()) return false;
  mpv_opengl_init_params gl{&procAddress, nullptr};
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
      {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  if (m_core->api().renderContextCreate(&m_context, m_core->handle(), params) < 0) {
    m_context = nullptr;
    return false;
  }
  m_core->api().renderContextSetUpdateCallback(m_context, &RenderContext::onUpdate, this);
  m_live = true;
  return true;
}

void RenderContext::onUpdate(void* self) {
  // A libmpv thread: no libmpv call here, only a hand-over to the UI thread.
  auto* context = static_cast<RenderContext*>(self);
  QMetaObject::invokeMethod(context->m_notifier.get(), &FrameNotifier::frameReady, Qt::QueuedConnection);
}

void RenderContext::render(unsigned int framebuffer, QSize size) {
  const std::lock_guard lock(m_mutex);
  if (!m_context) return;
  mpv_opengl_fbo target{int(framebuffer), size.width(), size.height(), 0};
  int flip = 0;   // a texture: the scene graph draws it the right way up
  int block = 0;  // never wait on the core for the picture's due time
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_OPENGL_FBO, &target},
      {MPV_RENDER_PARAM_FLIP_Y, &flip},
      {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  m_core->api().renderContextRender(m_context, params);
}

void RenderContext::free() {
  const std::lock_guard lock(m_mutex);
  m_freed = true;
  m_live = false;
  if (!m_context) return;
  m_core->api().renderContextSetUpdateCallback(m_context, nullptr, nullptr);
  m_core->api().renderContextFree(m_context);
  m_context = nullptr;
}

}  // namespace platform::video
