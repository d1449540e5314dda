/*
 * Stores one controller per type together with the route it belongs to. A route's controllers are
 * first marked releasing, so a new put of their type replaces them instead of reusing them. Later
 * they are closed and deleted together. Replaced instances wait in m_replaced under their route
 * until that route is released.
 */
#include "registry.h"

#include <QJSEngine>

namespace kit {

Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

Controller* Registry::putImpl(std::type_index type, Controller* controller, quint64 routeId) {
  auto it = m_entries.find(type);
  if (it != m_entries.end() && !it->second.releasing) {
    // Putting the registered instance again leaves it alone; any other duplicate is deleted.
    if (it->second.controller != controller) delete controller;
    return it->second.controller;
  }
  // A releasing instance is replaced; release() still closes it, it only stops being found.
  if (it != m_entries.end()) m_replaced[it->second.route].push_back(it->second.controller);
  // The registry owns it, also when QML code receives it.
  QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
  Entry entry{controller, routeId, false};
  m_entries[type] = entry;
  // A failing registration hook leaves no entry and frees the instance before the exception passes
  // on.
  try {
    controller->onInit();
  } catch (...) {
    m_entries.erase(type);
    delete controller;
    throw;
  }
  return controller;
}

Controller* Registry::findImpl(std::type_index type) const {
  const auto it = m_entries.find(type);
  return it == m_entries.end() ? nullptr : it->second.controller;
}

void Registry::markReleasing(quint64 routeId) {
  // Route 0 marks controllers put outside any route, which are never released here.
  if (routeId == 0) return;
  for (auto& [type, entry] : m_entries)
    if (entry.route == routeId) entry.releasing = true;
}

void Registry::release(quint64 routeId, QObject* page) {
  if (routeId == 0) return;
  std::vector<Controller*> closing;
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (it->second.route == routeId) {
      closing.push_back(it->second.controller);
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
  // Instances replaced while releasing are no longer entries but still need their close step.
  for (Controller* controller : m_replaced[routeId]) closing.push_back(controller);
  m_replaced.erase(routeId);
  for (Controller* controller : closing) {
    controller->onClose();
    // With a page, deletion waits for its destroyed signal; deleteLater still defers it to the
    // event loop.
    if (page)
      QObject::connect(page, &QObject::destroyed, controller, &QObject::deleteLater);
    else
      controller->deleteLater();
  }
}

void Registry::reset() {
  for (auto& [type, entry] : m_entries) delete entry.controller;
  m_entries.clear();
  for (auto& [route, list] : m_replaced)
    for (Controller* controller : list) delete controller;
  m_replaced.clear();
  m_building = 0;
}

}  // namespace kit
