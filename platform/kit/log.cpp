#include "log.h"

#include <QLoggingCategory>

#include <cstdio>
#include <cstring>

namespace kit {

namespace {
// The console's lines: info level, written to standard output as the text alone.
Q_LOGGING_CATEGORY(lcConsole, "brenvale.console", QtInfoMsg)

std::function<void(const QString&)>& sink() {
  static std::function<void(const QString&)> s;
  return s;
}

QtMessageHandler g_previous = nullptr;

void route(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtInfoMsg && context.category && std::strcmp(context.category, lcConsole().categoryName()) == 0) {
    const QByteArray bytes = qFormatLogMessage(type, context, message).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return;
  }
  if (g_previous) g_previous(type, context, message);
}

void ensureRouted() {
  static const bool routed = [] {
    // The process prints every line as its text alone (the engine asks the same).
    qSetMessagePattern(QStringLiteral("%{message}"));
    g_previous = qInstallMessageHandler(&route);
    return true;
  }();
  Q_UNUSED(routed);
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
  ensureRouted();
  qCInfo(lcConsole).noquote().nospace() << m_text;
}

ConsoleLine console() { return {}; }

void setConsoleSink(std::function<void(const QString&)> s) { sink() = std::move(s); }

}  // namespace kit
