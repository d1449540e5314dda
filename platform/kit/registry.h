// The registry of controllers, keyed by type. put() keeps the first instance of a type and
// discards later ones, unless the registered one is being released with its route. Controllers
// registered while a route is being built belong to that route and are released with it.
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

  // Takes ownership of controller. Returns the registered instance of T: controller itself
  // (after its registration hook ran) or the one registered before (controller is deleted).
  template <class T>
  T* put(T* controller) {
    return static_cast<T*>(putImpl(std::type_index(typeid(T)), controller));
  }
  // The registered instance of T, or null.
  template <class T>
  [[nodiscard]] T* find() const {
    return static_cast<T*>(findImpl(std::type_index(typeid(T))));
  }
  template <class T>
  [[nodiscard]] bool isRegistered() const {
    return find<T>() != nullptr;
  }

  // The navigator brackets the building of a route's page with these; 0 means no route.
  void beginRouteBuild(quint64 routeId);
  void endRouteBuild();
  // The controllers of a route that is being removed: from now on a put of their type
  // registers a fresh instance.
  void markReleasing(quint64 routeId);
  // Runs the close step of the route's controllers and forgets them. Each is deleted once
  // page (the route's page item, may be null) is gone, so bindings on a leaving page stay valid.
  void release(quint64 routeId, QObject* page);

  void resetForTesting();

private:
  struct Entry {
    Controller* controller = nullptr;
    quint64 route = 0;
    bool releasing = false;
  };
  Controller* putImpl(std::type_index type, Controller* controller);
  Controller* findImpl(std::type_index type) const;

  std::unordered_map<std::type_index, Entry> m_entries;
  std::unordered_map<quint64, std::vector<Controller*>> m_replaced;
  quint64 m_building = 0;
};

}  // namespace kit
