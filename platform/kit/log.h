// The application's diagnostic console: one line per call, to standard output, flushed at once,
// through the logging category "brenvale.console" (QT_LOGGING_RULES can silence it).
// Lines never carry a password, a student record, an answer's text or a token.
#pragma once

#include <QString>

#include <functional>

namespace kit {

class ConsoleLine {
public:
  ConsoleLine& operator<<(const QString& text);
  ~ConsoleLine();

private:
  QString m_text;
};

// console() << "Notification count: " << QString::number(n);
[[nodiscard]] ConsoleLine console();

// Tests collect every console line through a sink; null restores standard output.
void setConsoleSink(std::function<void(const QString&)> sink);

}  // namespace kit
