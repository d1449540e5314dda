// Coroutines on the UI thread waiting for one thing to happen. Waking resumes each waiter once.
// (QCoro's signal awaiter takes every emission through a queued call to the awaiter, so a
// signal emitted twice before the first call is delivered resumes a finished wait; these waits
// are woken exactly once instead.)
#pragma once

#include <coroutine>
#include <utility>
#include <vector>

namespace platform::video {

class WaitList {
public:
  struct Awaiter {
    WaitList* list;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { list->m_waiting.push_back(handle); }
    void await_resume() const noexcept {}
  };

  [[nodiscard]] Awaiter wait() { return Awaiter{this}; }
  // Resumes the coroutines waiting now; those that wait again meanwhile wait for the next wake.
  void wakeAll() {
    std::vector<std::coroutine_handle<>> waiting;
    waiting.swap(m_waiting);
    for (std::coroutine_handle<> handle : waiting) handle.resume();
  }
  [[nodiscard]] bool empty() const { return m_waiting.empty(); }

private:
  std::vector<std::coroutine_handle<>> m_waiting;
};

}  // namespace platform::video
