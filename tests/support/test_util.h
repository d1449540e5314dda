// Small helpers for tests: run a task to its end, collect console and Qt output.
#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <exception>
#include <optional>

namespace test_support {

// Runs the event loop until task ends and gives its result or rethrows its failure. A task that
// does not end within timeoutMs aborts the test program (a hang is a fault, not a wait).
template <class T>
T runTask(QCoro::Task<T> task, int timeoutMs = 30000) {
  QEventLoop loop;
  bool done = false;
  std::exception_ptr failure;
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
  auto wrapper = [&]() -> QCoro::Task<> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        value.emplace(true);
      } else {
        value.emplace(co_await std::move(task));
      }
    } catch (...) {
      failure = std::current_exception();
    }
    done = true;
    loop.quit();
  };
  auto running = wrapper();
  if (!done) {
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
  }
  if (!done) qFatal("task did not end within %d ms", timeoutMs);
  if (failure) std::rethrow_exception(failure);
  if constexpr (!std::is_void_v<T>) return std::move(*value);
}

// The printed form of the failure that running task ends with; empty when it succeeds.
template <class T>
QString failureOf(QCoro::Task<T> task);

// Collects every kit::console() line and every Qt message while it lives.
class ConsoleCapture {
public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  [[nodiscard]] const QStringList& lines() const { return m_lines; }
  // Console lines and Qt messages together, in the order they came.
  [[nodiscard]] const QStringList& everything() const { return m_everything; }
  void clear();

private:
  friend struct CaptureAccess;
  QStringList m_lines;
  QStringList m_everything;
};

}  // namespace test_support

#include "kit/failure.h"

template <class T>
QString test_support::failureOf(QCoro::Task<T> task) {
  try {
    runTask(std::move(task));
  } catch (...) {
    return kit::printedForm(std::current_exception());
  }
  return {};
}
