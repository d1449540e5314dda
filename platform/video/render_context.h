// The render side of one player: libmpv's OpenGL render context for its core. Made, used and
// freed on the scene graph's render thread with the window's OpenGL context current (the
// RenderHub does the making and freeing); every other method may be called from any thread.
#pragma once

#include <QObject>
#include <QScopedPointer>
#include <QSize>

#include <atomic>
#include <memory>
#include <mutex>

#include "video/mpv_core.h"

namespace platform::video {

// Lives on the UI thread; tells the items that show a player that it has a new picture.
class FrameNotifier : public QObject {
  Q_OBJECT
Q_SIGNALS:
  void frameReady();
};

class RenderContext {
public:
  explicit RenderContext(std::shared_ptr<MpvCore> core);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // Render thread. False when libmpv cannot render with the current context.
  bool create();
  // Render thread: draws the current picture into the framebuffer, scaled to fit and centred
  // on black, without waiting for the picture's due time.
  void render(unsigned int framebuffer, QSize size);
  // Render thread; once freed, render() draws nothing and create() is refused.
  void free();

  [[nodiscard]] bool live() const { return m_live.load(); }
  [[nodiscard]] FrameNotifier* notifier() const { return m_notifier.get(); }

private:
  static void onUpdate(void* self);

  std::shared_ptr<MpvCore> m_core;
  std::mutex m_mutex;  // the render functions of one context never overlap
  mpv_render_context* m_context = nullptr;
  bool m_freed = false;
  std::atomic<bool> m_live{false};
  QScopedPointer<FrameNotifier, QScopedPointerDeleteLater> m_notifier;
};

}  // namespace platform::video
