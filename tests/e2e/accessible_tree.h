// What a screen reader sees of the running programs: the accessibility tree on the AT-SPI bus
// of one D-Bus session (names, roles and places on screen), read over D-Bus from the test side.
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace e2e {

struct AccessibleNode {
  QString name;
  quint32 role = 0;
  QRect extents;  // screen coordinates
};

class AccessibleTree {
public:
  // AT-SPI roles the tests look for.
  static constexpr quint32 kPageTab = 37;
  static constexpr quint32 kPasswordText = 40;
  static constexpr quint32 kPushButton = 43;
  static constexpr quint32 kText = 61;
  static constexpr quint32 kEntry = 79;

  AccessibleTree() = default;
  ~AccessibleTree();
  AccessibleTree(const AccessibleTree&) = delete;
  AccessibleTree& operator=(const AccessibleTree&) = delete;

  // Starts the accessibility bus of the session at sessionAddress and its registry; the
  // session's programs join it then. False (with a warning) when the session cannot give one.
  bool connect(const QString& sessionAddress);
  // Every node that is showing, depth first, of every program on the bus.
  [[nodiscard]] QList<AccessibleNode> nodes() const;
  // The first showing node named name (with one of roles, when given).
  [[nodiscard]] std::optional<AccessibleNode> find(const QString& name, const QList<quint32>& roles = {}) const;
  // Polls until match holds for the showing nodes; false after timeoutMs.
  bool waitFor(const std::function<bool(const QList<AccessibleNode>&)>& match, int timeoutMs) const;
  bool waitForName(const QString& name, int timeoutMs = 20000) const;

private:
  QString m_sessionName, m_busName;
  std::optional<QDBusConnection> m_bus;
};

// True when some node in nodes is named name.
bool hasName(const QList<AccessibleNode>& nodes, const QString& name);
// "name (role)" of each node, one a line: what a failed wait saw.
QString describe(const QList<AccessibleNode>& nodes);
// The first of nodes named name (any name when name is null) with one of roles (when given).
std::optional<AccessibleNode> findIn(const QList<AccessibleNode>& nodes, const QString& name,
                                     const QList<quint32>& roles = {});

}  // namespace e2e
