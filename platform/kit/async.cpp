#include "async.h"

#include "failure.h"
#include "log.h"

namespace kit {

namespace {
QCoro::Task<> runDetached(QCoro::Task<> task) {
  try {
    co_await std::move(task);
  } catch (...) {
    kit::console() << QStringLiteral("Unhandled Exception: ") + printedForm(std::current_exception());
  }
}
}  // namespace

void startDetached(QCoro::Task<> task) {
  // The wrapper is eager and owns the inner task; dropping the wrapper handle is fine because
  // QCoro keeps a started coroutine alive until it completes.
  auto wrapper = runDetached(std::move(task));
  Q_UNUSED(wrapper);
}

}  // namespace kit
