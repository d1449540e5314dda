/*
 * Routes kit console lines and Qt messages into the live ConsoleCapture: the constructor installs
 * a console sink and a Qt message handler, keeping the previous handler, and the destructor puts
 * both back; Qt messages land only in everything().
 */
#include "test_util.h"

#include <QtGlobal>

#include "kit/log.h"

namespace test_support {

namespace {
ConsoleCapture* g_active = nullptr;
QtMessageHandler g_previous = nullptr;
}  // namespace

struct CaptureAccess {
  static void qtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_active) g_active->m_everything.append(text);
    // Passing each message on keeps the earlier handler's output while a capture lives.
    if (g_previous) g_previous(type, context, text);
  }
};

ConsoleCapture::ConsoleCapture() {
  g_active = this;
  kit::setConsoleSink([this](const QString& line) {
    m_lines.append(line);
    m_everything.append(line);
  });
  g_previous = qInstallMessageHandler(&CaptureAccess::qtMessage);
}

ConsoleCapture::~ConsoleCapture() {
  kit::setConsoleSink(nullptr);
  // Restoring the saved handler makes later Qt messages bypass CaptureAccess entirely.
  qInstallMessageHandler(g_previous);
  g_active = nullptr;
}

void ConsoleCapture::clear() {
  m_lines.clear();
  m_everything.clear();
}

}  // namespace test_support
