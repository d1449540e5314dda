#include "log.h"

#include <cstdio>

namespace kit {

namespace {
std::function<void(const QString&)>& sink() {
  static std::function<void(const QString&)> s;
  return s;
}
}  // namespace

ConsoleLine& ConsoleLine::operator<<(const QString& text) {
  m_text += text;
  return *this;
}

ConsoleLine::~ConsoleLine() {
  if (sink()) {
    sink()(m_text);
    return;
  }
  const QByteArray bytes = m_text.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

ConsoleLine console() { return {}; }

void setConsoleSink(std::function<void(const QString&)> s) { sink() = std::move(s); }

}  // namespace kit
