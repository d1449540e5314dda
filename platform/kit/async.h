// Starting work that nobody awaits. Its failure is reported on the console as an unhandled
// asynchronous failure, never swallowed.
#pragma once

#include <QCoroTask>

namespace kit {

// Runs task to its end; an escaped failure prints "Unhandled Exception: <printed form>".
void startDetached(QCoro::Task<> task);

}  // namespace kit
