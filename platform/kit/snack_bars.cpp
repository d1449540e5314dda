/*
 * Queues snack bars and shows them one at a time: show appends a bar, next moves the head of the
 * queue into view, and the single-shot timer calls next again once each bar's duration has passed.
 */
#include "snack_bars.h"

#include <QQmlEngine>

namespace kit {

QColor SnackBars::defaultBackground() {
  QColor grey(0x9E, 0x9E, 0x9E);
  grey.setAlphaF(0.2f);
  return grey;
}

QColor SnackBars::defaultTextColor() { return QColor(0, 0, 0); }

SnackBars::SnackBars() {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &SnackBars::next);
}

SnackBars& SnackBars::instance() {
  static SnackBars* bars = new SnackBars;
  return *bars;
}

SnackBars* SnackBars::create(QQmlEngine*, QJSEngine*) {
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

void SnackBars::show(const QString& title, const QString& message, const QColor& background, const QColor& text) {
  m_queue.append({title, message, background.isValid() ? background : defaultBackground(),
                  text.isValid() ? text : defaultTextColor()});
  // Only an idle queue starts at once; while a bar is showing, the timer's timeout reaches the new
  // one in turn.
  if (!m_showing) next();
}

void SnackBars::next() {
  // An empty queue clears the current bar and showing, so the view hides it.
  if (m_queue.isEmpty()) {
    m_showing = false;
    m_current = {};
  } else {
    m_current = m_queue.takeFirst();
    m_showing = true;
    m_timer.start(m_durationMs);
  }
  Q_EMIT currentChanged();
}

void SnackBars::reset() {
  m_timer.stop();
  m_durationMs = kDefaultDurationMs;
  m_queue.clear();
  m_current = {};
  m_showing = false;
  Q_EMIT currentChanged();
}

}  // namespace kit
