// The control of a pull-down-to-refresh list: the owner's handle on the list's refresh. Pulling
// the list down past its threshold starts a refresh (refreshing, then refreshRequested); the
// owner ends it with refreshCompleted, which hides the indicator. It outlives the list views
// that show it, so a list that is built again while a refresh runs keeps showing its indicator.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kit {

class RefreshControl : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the owner of a list")
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
public:
  using QObject::QObject;

  [[nodiscard]] bool refreshing() const { return m_refreshing; }

  // Called by the list when the user pulled far enough; ignored while a refresh runs.
  Q_INVOKABLE void requestRefresh();
  // The refresh has ended: the indicator goes.
  Q_INVOKABLE void refreshCompleted();

Q_SIGNALS:
  void refreshingChanged();
  // The owner's refresh handler runs on this.
  void refreshRequested();

private:
  bool m_refreshing = false;
};

}  // namespace kit
