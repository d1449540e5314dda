// Window-relative sizes: N percent of the window's shorter side (N * shortUnit), of its longer
// side (N * longUnit), and font sizes of N * (shorter side / 3) / 100 (N * fontUnit). The
// shell records the window size on every layout; bindings on these properties follow resizes.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kit {

// A window wider than 768 logical pixels counts as a desktop window (768 itself does not).
[[nodiscard]] constexpr bool isDesktopWidth(qreal width) { return width > 768; }

class Sizing : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(qreal width READ width NOTIFY changed)
  Q_PROPERTY(qreal height READ height NOTIFY changed)
  Q_PROPERTY(qreal shortSide READ shortSide NOTIFY changed)
  Q_PROPERTY(qreal longSide READ longSide NOTIFY changed)
  Q_PROPERTY(qreal shortUnit READ shortUnit NOTIFY changed)
  Q_PROPERTY(qreal longUnit READ longUnit NOTIFY changed)
  Q_PROPERTY(qreal fontUnit READ fontUnit NOTIFY changed)
  Q_PROPERTY(bool isDesktop READ isDesktop NOTIFY changed)
public:
  static Sizing& instance();
  static Sizing* create(QQmlEngine*, QJSEngine*);

  Q_INVOKABLE void setWindowSize(qreal width, qreal height);

  [[nodiscard]] qreal width() const { return m_width; }
  [[nodiscard]] qreal height() const { return m_height; }
  [[nodiscard]] qreal shortSide() const { return qMin(m_width, m_height); }
  [[nodiscard]] qreal longSide() const { return qMax(m_width, m_height); }
  [[nodiscard]] qreal shortUnit() const { return shortSide() / 100; }
  [[nodiscard]] qreal longUnit() const { return longSide() / 100; }
  [[nodiscard]] qreal fontUnit() const { return shortSide() / 3 / 100; }
  [[nodiscard]] bool isDesktop() const { return isDesktopWidth(m_width); }

  // C++ helpers: n percent of the shorter / longer side, n font units.
  [[nodiscard]] qreal sw(qreal n) const { return n * shortUnit(); }
  [[nodiscard]] qreal lw(qreal n) const { return n * longUnit(); }
  [[nodiscard]] qreal sp(qreal n) const { return n * fontUnit(); }

Q_SIGNALS:
  void changed();

private:
  Sizing() = default;  // one instance: instance(), also for QML
  qreal m_width = 0;
  qreal m_height = 0;
};

}  // namespace kit
