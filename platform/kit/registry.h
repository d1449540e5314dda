// The registry of controllers, keyed by type. put() keeps the first instance of a type and
// discards later ones, unless the registered one is being released with its route. A controller
// belongs to the route it is put for (the route whose page is being made, see RouteBuild) and
// is released with it; one put outside any route lives until the registry is cleared.
#pragma once

#include <QObject>
#include <QPointer>

#include <typeindex>
#include <unordered_map>
#include <vector>

#include "controller.h"

namespace kit {

class Registry {
public:
  static Registry& instance();

  // While one lives, put() without a route registers for routeId: the navigator's view holds
  // one around making that route's page. Scopes nest; 0 means no route.
  class RouteBuild {
  public:
    RouteBuild(Registry& registry, quint64 routeId) : m_registry(registry), m_outer(registry.m_building) {
      registry.m_building = routeId;
    }
    ~RouteBuild() { m_registry.m_building = m_outer; }
    RouteBuild(const RouteBuild&) = delete;
    RouteBuild& operator=(const RouteBuild&) = delete;

  private:
    Registry& m_registry;
    quint64 m_outer;
  };

  // Takes ownership of controller. Returns the registered instance of T: controller itself
  // (after its registration hook ran) or the one registered before (controller is deleted).
  // A new registration belongs to routeId (0: no route).
  template <class T>
  T* put(T* controller, quint64 routeId) {
    return static_cast<T*>(putImpl(std::type_index(typeid(T)), controller, routeId));
  }
  // The same, for the route whose page is being made (none outside a RouteBuild).
  template <class T>
  T* put(T* controller) {
    return put(controller, m_building);
  }
  // The lookup: the registered instance of T, or null. Never registers anything.
  template <class T>
  [[nodiscard]] T* find() const {
    return static_cast<T*>(findImpl(std::type_index(typeid(T))));
  }
  template <class T>
  [[nodiscard]] bool isRegistered() const {
    return find<T>() != nullptr;
  }
  // The controllers of a route that is being removed: from now on a put of their type
  // registers a fresh instance.
  void markReleasing(quint64 routeId);
  // Runs the close step of the route's controllers and forgets them. Each is deleted once
  // page (the route's page item, may be null) is gone, so bindings on a leaving page stay valid.
  void release(quint64 routeId, QObject* page);

  // Deletes every controller without its close step and forgets every route (the run ends).
  void reset();

private:
  struct Entry {
    Controller* controller = nullptr;
    quint64 route = 0;
    bool releasing = false;
  };
  Controller* putImpl(std::type_index type, Controller* controller, quint64 routeId);
  Controller* findImpl(std::type_index type) const;

  std::unordered_map<std::type_index, Entry> m_entries;
  std::unordered_map<quint64, std::vector<Controller*>> m_replaced;
  quint64 m_building = 0;
};

}  // namespace kit
