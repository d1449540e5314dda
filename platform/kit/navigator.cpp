/*
 * Keeps the route stack and asks the view to show or remove pages through pushRequested and
 * popRequested. Each entry gets a fresh id that the registry uses as its route key. Leaving
 * entries have their controllers marked releasing before the signal goes out, so a page made
 * during the switch registers fresh controllers. Those controllers are released only after the
 * signal. buildPage ties the page it makes to its entry, so those controllers outlive the page's
 * bindings.
 */
#include "navigator.h"

#include <QQmlEngine>

#include "log.h"
#include "registry.h"

namespace kit {

Navigator& Navigator::instance() {
  static Navigator* navigator = new Navigator;
  return *navigator;
}

Navigator* Navigator::create(QQmlEngine*, QJSEngine*) {
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

void Navigator::setRoutes(QList<Route> routes) { m_table = std::move(routes); }

const Navigator::Route* Navigator::findRoute(const QString& name) const {
  for (const Route& route : m_table)
    if (route.name == name) return &route;
  return nullptr;
}

void Navigator::show(const Entry& entry, const QUrl& page, const QVariantMap& properties, bool replaceAll) {
  Q_EMIT pushRequested(int(entry.id), page, properties, entry.transition, replaceAll);
}

void Navigator::toNamed(const QString& name, const QVariant& argument) {
  const Route* route = findRoute(name);
  if (!route) {
    console() << QStringLiteral("Route not found: ") + name;
    return;
  }
  // Pre-increment makes the first id 1, which keeps 0 free for the registry's "no route".
  Entry entry{++m_nextId, name, argument, route->transition, {}};
  m_stack.append(entry);
  Q_EMIT stackChanged();
  show(entry, route->page, {}, false);
}

void Navigator::offAllNamed(const QString& name, const QVariant& argument) {
  const Route* route = findRoute(name);
  if (!route) {
    console() << QStringLiteral("Route not found: ") + name;
    return;
  }
  // The old entries are copied because m_stack is replaced before their controllers are released.
  const QList<Entry> old = m_stack;
  for (const Entry& e : old) Registry::instance().markReleasing(e.id);
  Entry entry{++m_nextId, name, argument, route->transition, {}};
  m_stack = {entry};
  Q_EMIT stackChanged();
  show(entry, route->page, {}, true);
  // The new page is already requested; each old controller is deleted once its entry's page is
  // destroyed, or deferred when no page was built.
  for (const Entry& e : old) Registry::instance().release(e.id, e.page);
}

void Navigator::to(const QUrl& page, const QVariantMap& properties) {
  Entry entry{++m_nextId, QString(), QVariant(), Default, {}};
  m_stack.append(entry);
  Q_EMIT stackChanged();
  show(entry, page, properties, false);
}

void Navigator::back() {
  // The bottom entry is never popped, so a stack of one or zero entries stays as it is.
  if (m_stack.size() <= 1) return;
  const Entry popped = m_stack.takeLast();
  Registry::instance().markReleasing(popped.id);
  Q_EMIT stackChanged();
  Q_EMIT popRequested(popped.transition);
  Registry::instance().release(popped.id, popped.page);
}

QString Navigator::currentRoute() const { return m_stack.isEmpty() ? QString() : m_stack.last().name; }

QVariant Navigator::arguments() const { return m_stack.isEmpty() ? QVariant() : m_stack.last().argument; }

QStringList Navigator::stackNames() const {
  QStringList names;
  for (const Entry& e : m_stack) names << e.name;
  return names;
}

// A JavaScript error from make is kept and thrown on the engine after the route scope has closed;
// the returned page may then be null.
QObject* Navigator::buildPage(int routeId, const QJSValue& make) {
  QJSValue failure;
  QObject* page = buildPage(quint64(routeId), [&] {
    const QJSValue made = make.call();
    if (made.isError()) failure = made;
    return made.toQObject();
  });
  // Thrown on into the view's handler, which reports it as QML reports any handler's error.
  if (failure.isError())
    if (QJSEngine* engine = qjsEngine(this)) engine->throwError(failure);
  return page;
}

QObject* Navigator::buildPage(quint64 routeId, const std::function<QObject*()>& make) {
  QObject* page = nullptr;
  {
    const Registry::RouteBuild building(Registry::instance(), routeId);
    page = make();
  }
  // If the entry was already popped, no entry matches and the page is only returned.
  for (Entry& e : m_stack)
    if (e.id == routeId) e.page = page;
  return page;
}

void Navigator::reset() {
  m_stack.clear();
  m_table.clear();
  // Dropping every receiver of both signals detaches the view, so a later run's view connects
  // afresh.
  disconnect(this, &Navigator::pushRequested, nullptr, nullptr);
  disconnect(this, &Navigator::popRequested, nullptr, nullptr);
}

}  // namespace kit
