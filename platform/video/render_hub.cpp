/*
 * Runs the libmpv render-context work of one window on its render thread. of() finds or makes one
 * hub per window as a direct child. attach queues a create with a ticket, requests a frame, arms a
 * timeout and suspends. beforeRendering takes the queue on the render thread, runs the creates and
 * frees, and posts each answer back to the UI thread, where attachDone resumes the waiter with the
 * first answer. m_mutex guards m_queue and m_live, which both threads touch. m_waiting and
 * m_answers are used only on the UI thread.
 */
#include "render_hub.h"

#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>


#include <algorithm>
#include <chrono>

#include "video/render_context.h"

namespace platform::video {

namespace {
// Long enough for a slow software renderer's first frame; a hidden window never draws one.
constexpr std::chrono::seconds kFrameWait{10};
}  // namespace

RenderHub* RenderHub::of(QQuickWindow* window) {
  // The hub is parented to the window, so it is found again on later calls and destroyed with the
  // window.
  if (auto* hub = window->findChild<RenderHub*>(QString(), Qt::FindDirectChildrenOnly)) return hub;
  return new RenderHub(window);
}

RenderHub::RenderHub(QQuickWindow* window) : QObject(window), m_window(window) {
  // Direct connections run these slots on the render thread, which emits the signals with the
  // OpenGL context current.
  connect(window, &QQuickWindow::beforeRendering, this, &RenderHub::beforeRendering, Qt::DirectConnection);
  connect(window, &QQuickWindow::sceneGraphInvalidated, this, &RenderHub::invalidated, Qt::DirectConnection);
}

RenderHub::~RenderHub() {
  // The window goes: whoever still waits learns that nothing was made.
  while (!m_waiting.empty()) attachDone(m_waiting.begin()->first, false);
}

QCoro::Task<bool> RenderHub::attach(std::shared_ptr<RenderContext> context) {
  QQuickWindow* window = m_window;
  if (!window || !window->isExposed() || !window->rendererInterface() ||
      window->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) {
    co_return false;
  }
  const quint64 ticket = m_nextTicket++;
  {
    const std::lock_guard lock(m_mutex);
    // Creates carry a ticket. Frees use ticket 0, which no one waits for.
    m_queue.push_back({std::move(context), true, ticket});
  }
  requestFrame();
  // Timer owned by the hub: if no frame arrives in time, the answer is false. A later answer from
  // the render thread finds no waiter.
  QTimer::singleShot(kFrameWait, this, [this, ticket] { attachDone(ticket, false); });
  co_return co_await AttachAwaiter{this, ticket};
}

// Answers reach here only through the event loop, after attach has suspended, so a waiter is in
// place unless an earlier answer already took it.
void RenderHub::attachDone(quint64 ticket, bool ok) {
  const auto waiting = m_waiting.find(ticket);
  if (waiting == m_waiting.end()) return;
  const std::coroutine_handle<> handle = waiting->second.handle;
  m_waiting.erase(waiting);
  m_answers[ticket] = ok;
  handle.resume();
}

bool RenderHub::AttachAwaiter::await_resume() const {
  const auto answer = hub->m_answers.find(ticket);
  // A missing answer counts as failure.
  const bool ok = answer != hub->m_answers.end() && answer->second;
  if (answer != hub->m_answers.end()) hub->m_answers.erase(answer);
  return ok;
}

void RenderHub::detach(std::shared_ptr<RenderContext> context) {
  {
    const std::lock_guard lock(m_mutex);
    m_queue.push_back({std::move(context), false});
  }
  requestFrame();
}

void RenderHub::requestFrame() {
  if (m_window) m_window->update();
}

void RenderHub::beforeRendering() {
  std::vector<Work> work;
  {
    const std::lock_guard lock(m_mutex);
    // The queue is swapped out under the lock, so libmpv runs without holding it.
    work.swap(m_queue);
  }
  if (work.empty()) return;
  QQuickWindow* window = m_window;
  if (window) window->beginExternalCommands();
  // libmpv issues raw OpenGL calls, so the scene graph's state is reset before and after and
  // framed by external commands.
  QQuickOpenGLUtils::resetOpenGLState();
  for (Work& item : work) {
    if (item.create) {
      const bool ok = item.context->create();
      if (ok) {
        const std::lock_guard lock(m_mutex);
        // Recorded so that invalidated() can free the context if the scene graph goes away.
        m_live.push_back(item.context);
      }
      QMetaObject::invokeMethod(this, [this, ticket = item.ticket, ok] { attachDone(ticket, ok); }, Qt::QueuedConnection);
    } else {
      item.context->free();
      const std::lock_guard lock(m_mutex);
      m_live.erase(std::remove(m_live.begin(), m_live.end(), item.context), m_live.end());
    }
  }
  QQuickOpenGLUtils::resetOpenGLState();
  if (window) window->endExternalCommands();
}

// Queued creates are freed, which also blocks any later create, and answered false. Queued frees
// are covered by freeing m_live.
void RenderHub::invalidated() {
  // The OpenGL context is about to go: every render context made with it goes first.
  std::vector<Work> work;
  std::vector<std::shared_ptr<RenderContext>> live;
  {
    const std::lock_guard lock(m_mutex);
    work.swap(m_queue);
    live.swap(m_live);
  }
  for (Work& item : work) {
    if (item.create) {
      item.context->free();
      QMetaObject::invokeMethod(this, [this, ticket = item.ticket] { attachDone(ticket, false); }, Qt::QueuedConnection);
    }
  }
  for (auto& context : live) context->free();
}

}  // namespace platform::video
