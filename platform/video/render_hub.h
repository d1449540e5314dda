// The render-thread work of the players shown in one window: making libmpv render contexts
// before their player opens a video, and freeing them when the player is released or the
// window's scene graph goes away. The work is queued by the UI thread and done at the start of
// the window's next frame, on the render thread, with the window's OpenGL context current.
#pragma once

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <coroutine>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QQuickWindow;

namespace platform::video {

class RenderContext;

class RenderHub : public QObject {
  Q_OBJECT
public:
  // The hub of window, made on first use (UI thread).
  [[nodiscard]] static RenderHub* of(QQuickWindow* window);

  // Makes the render context on the render thread. False when the window does not draw with
  // OpenGL, is not shown, or no frame comes within the wait.
  QCoro::Task<bool> attach(std::shared_ptr<RenderContext> context);
  // Frees the render context on the render thread (at the next frame, or when the scene graph
  // goes away); nothing to wait for.
  void detach(std::shared_ptr<RenderContext> context);

  ~RenderHub() override;

private:
  explicit RenderHub(QQuickWindow* window);
  // UI thread: the attachment with this ticket has its answer (the first answer counts).
  void attachDone(quint64 ticket, bool ok);
  struct Waiting {
    std::coroutine_handle<> handle;
    bool ok = false;
  };
  struct AttachAwaiter {
    RenderHub* hub;
    quint64 ticket;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { hub->m_waiting[ticket].handle = handle; }
    bool await_resume() const;
  };
  void beforeRendering();
  void invalidated();
  void requestFrame();

  struct Work {
    std::shared_ptr<RenderContext> context;
    bool create;
    quint64 ticket = 0;
  };
  std::map<quint64, Waiting> m_waiting;  // UI thread
  std::map<quint64, bool> m_answers;     // UI thread
  quint64 m_nextTicket = 1;
  QPointer<QQuickWindow> m_window;
  std::mutex m_mutex;
  std::vector<Work> m_queue;
  std::vector<std::shared_ptr<RenderContext>> m_live;
};

}  // namespace platform::video
