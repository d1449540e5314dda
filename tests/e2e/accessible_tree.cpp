/*
 * Reads the accessibility tree of a desktop session over AT-SPI on D-Bus so end-to-end tests can
 * look for widgets by name and role. connect joins the given session bus, asks it for the
 * accessibility bus address, connects there and waits for the registry to answer; m_bus is set
 * only when all of that works. nodes walks each registered program depth-first and keeps only
 * showing objects, with their name, role and extents. find, waitFor and waitForName all work on
 * that flat list, and each call reads the tree again with blocking calls.
 */
#include "accessible_tree.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QThread>

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kComponent = QStringLiteral("org.a11y.atspi.Component");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
// Limit for ordinary calls; kStartTimeoutMs is used only for calls that may first have to start
// the bus launcher or the registry.
constexpr int kCallTimeoutMs = 2000;
constexpr int kStartTimeoutMs = 30000;
// Bit position tested in the first 32-bit word of the GetState answer to decide whether an object
// is showing.
constexpr quint32 kStateShowing = 25;
// A cycle or a runaway tree must not hang the test.
constexpr int kMaxDepth = 64;

// An object on the bus: (service, path).
struct Ref {
  QString service;
  QDBusObjectPath path;
};
struct Extents {
  int x = 0, y = 0, width = 0, height = 0;
};

// Ref travels as a D-Bus structure of a string and an object path, the element type of
// GetChildren's list; both operators must keep that field order.
QDBusArgument& operator<<(QDBusArgument& a, const Ref& r) {
  a.beginStructure();
  a << r.service << r.path;
  a.endStructure();
  return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Ref& r) {
  a.beginStructure();
  a >> r.service >> r.path;
  a.endStructure();
  return a;
}
// Extents is read as a structure of four ints in x, y, width, height order, the order walk uses to
// build the QRect.
QDBusArgument& operator<<(QDBusArgument& a, const Extents& e) {
  a.beginStructure();
  a << e.x << e.y << e.width << e.height;
  a.endStructure();
  return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Extents& e) {
  a.beginStructure();
  a >> e.x >> e.y >> e.width >> e.height;
  a.endStructure();
  return a;
}

}  // namespace

// These types are only declared here; connect registers them with D-Bus, and it must run before
// any reply is cast to them.
Q_DECLARE_METATYPE(Ref)
Q_DECLARE_METATYPE(QList<Ref>)
Q_DECLARE_METATYPE(Extents)

namespace e2e {

namespace {

// Blocks until the answer or the timeout. An error or a timeout comes back as an error message
// rather than an exception, and first() turns it into nullopt.
QDBusMessage call(const QDBusConnection& bus, const Ref& ref, const QString& interface, const QString& method,
                  const QVariantList& args = {}, int timeoutMs = kCallTimeoutMs) {
  QDBusMessage message = QDBusMessage::createMethodCall(ref.service, ref.path.path(), interface, method);
  message.setArguments(args);
  return bus.call(message, QDBus::Block, timeoutMs);
}

// Gives nullopt for an error, a timeout or an answer with no arguments, so callers treat all three
// alike.
template <class T>
std::optional<T> first(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  return qdbus_cast<T>(reply.arguments().first());
}

// Each node costs a few calls answered on the program's UI thread: polls are spaced so that
// reading the tree does not slow down what it watches.
void walk(const QDBusConnection& bus, const Ref& ref, int depth, QList<AccessibleNode>& out) {
  // Depths 0 through 64 are read, which is 65 levels; anything deeper is dropped without a
  // warning.
  if (depth > kMaxDepth) return;
  const auto state = first<QList<quint32>>(call(bus, ref, kAccessible, QStringLiteral("GetState")));
  // When an object's state can't be read, or it is not showing, its whole subtree is skipped, so
  // hidden pages add no nodes.
  if (!state || state->isEmpty() || !((*state)[0] & (1u << kStateShowing))) return;
  AccessibleNode node;
  const QDBusMessage name = call(bus, ref, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                 {kAccessible, QStringLiteral("Name")});
  // A failed name, role or extents call leaves that field at its default (empty name, role 0,
  // default rect) instead of dropping the node.
  if (const auto value = first<QDBusVariant>(name)) node.name = value->variant().toString();
  node.role = first<quint32>(call(bus, ref, kAccessible, QStringLiteral("GetRole"))).value_or(0);
  if (const auto e = first<Extents>(call(bus, ref, kComponent, QStringLiteral("GetExtents"), {quint32(0)})))
    node.extents = QRect(e->x, e->y, e->width, e->height);
  // Each parent is added before its children, so the list is in pre-order.
  out << node;
  for (const Ref& child : first<QList<Ref>>(call(bus, ref, kAccessible, QStringLiteral("GetChildren"))).value_or(QList<Ref>{}))
    walk(bus, child, depth + 1, out);
}

}  // namespace

// Drops the stored connection, then closes the two named connections that connect opened.
AccessibleTree::~AccessibleTree() {
  m_bus.reset();
  if (!m_busName.isEmpty()) QDBusConnection::disconnectFromBus(m_busName);
  if (!m_sessionName.isEmpty()) QDBusConnection::disconnectFromBus(m_sessionName);
}

bool AccessibleTree::connect(const QString& sessionAddress) {
  qDBusRegisterMetaType<Ref>();
  qDBusRegisterMetaType<QList<Ref>>();
  qDBusRegisterMetaType<Extents>();
  // One pair of connections per tree: each run has a session of its own.
  static int trees = 0;
  const QString id = QString::number(++trees);
  m_sessionName = QStringLiteral("e2e-session-") + id;
  const QDBusConnection session = QDBusConnection::connectToBus(sessionAddress, m_sessionName);
  if (!session.isConnected()) {
    qWarning("session bus: %s", qPrintable(session.lastError().message()));
    return false;
  }
  // Asking for the address starts the bus launcher; the session's programs see it appear.
  const QDBusMessage address = session.call(
      QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                     QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
      QDBus::Block, kStartTimeoutMs);
  const auto busAddress = first<QString>(address);
  if (!busAddress || busAddress->isEmpty()) {
    qWarning("accessibility bus: %s", qPrintable(address.errorMessage()));
    return false;
  }
  m_busName = QStringLiteral("e2e-a11y-") + id;
  QDBusConnection bus = QDBusConnection::connectToBus(*busAddress, m_busName);
  if (!bus.isConnected()) {
    qWarning("accessibility bus: %s", qPrintable(bus.lastError().message()));
    return false;
  }
  // Asking the registry for its programs starts it, which takes a while on a busy machine.
  const QDBusMessage programs =
      call(bus, {kRegistry, QDBusObjectPath(kRootPath)}, kAccessible, QStringLiteral("GetChildren"), {}, kStartTimeoutMs);
  // Only the reply type is checked here; nodes asks for the program list again on each call.
  if (programs.type() != QDBusMessage::ReplyMessage) {
    qWarning("accessibility registry: %s", qPrintable(programs.errorMessage()));
    return false;
  }
  // Because m_bus is set only after every step succeeds, a failed connect makes nodes return an
  // empty list.
  m_bus = bus;
  return true;
}

QList<AccessibleNode> AccessibleTree::nodes() const {
  QList<AccessibleNode> out;
  if (!m_bus) return out;
  const auto programs = first<QList<Ref>>(call(*m_bus, {kRegistry, QDBusObjectPath(kRootPath)}, kAccessible,
                                               QStringLiteral("GetChildren")));
  // A failed registry call gives no programs, so the result is an empty list rather than an error.
  for (const Ref& program : programs.value_or(QList<Ref>{})) walk(*m_bus, program, 0, out);
  return out;
}

std::optional<AccessibleNode> AccessibleTree::find(const QString& name, const QList<quint32>& roles) const {
  return findIn(nodes(), name, roles);
}

// Reads the whole tree on each pass, with 500 ms between passes while processEvents keeps this
// process's events moving. The match is tried before the deadline check, so a timeout of 0 still
// reads the tree once.
bool AccessibleTree::waitFor(const std::function<bool(const QList<AccessibleNode>&)>& match, int timeoutMs) const {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (match(nodes())) return true;
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents();
    QThread::msleep(500);
  }
}

bool AccessibleTree::waitForName(const QString& name, int timeoutMs) const {
  return waitFor([&](const QList<AccessibleNode>& nodes) { return hasName(nodes, name); }, timeoutMs);
}

// hasName passes the name through, so an empty but non-null name matches only nodes whose name is
// empty.
bool hasName(const QList<AccessibleNode>& nodes, const QString& name) { return findIn(nodes, name).has_value(); }

// Produces one "name (role)" line per node, for use in failure messages.
QString describe(const QList<AccessibleNode>& nodes) {
  QStringList lines;
  for (const AccessibleNode& node : nodes) lines << QStringLiteral("%1 (%2)").arg(node.name).arg(node.role);
  return lines.join('\n');
}

// Returns the first match in pre-order. A null name, or an empty role list, leaves that criterion
// unchecked.
std::optional<AccessibleNode> findIn(const QList<AccessibleNode>& nodes, const QString& name, const QList<quint32>& roles) {
  for (const AccessibleNode& node : nodes)
    if ((name.isNull() || node.name == name) && (roles.isEmpty() || roles.contains(node.role))) return node;
  return std::nullopt;
}

}  // namespace e2e
