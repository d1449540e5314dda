/*
 * Holds the single Sizing that C++ and QML share, and records the window size that every unit is
 * computed from.
 */
#include "sizing.h"

#include <QQmlEngine>

namespace kit {

Sizing& Sizing::instance() {
  static Sizing* sizing = new Sizing;
  return *sizing;
}

Sizing* Sizing::create(QQmlEngine*, QJSEngine*) {
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

void Sizing::setWindowSize(qreal width, qreal height) {
  // Unchanged sizes emit nothing, so bindings are not evaluated again.
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  Q_EMIT changed();
}

}  // namespace kit
