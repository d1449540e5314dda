// Base of the controllers kept in the registry.
#pragma once

#include <QObject>

namespace kit {

class Controller : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  // Registration hook: runs once, when the registry takes this instance. May throw; the
  // registration then fails and the instance is discarded.
  virtual void onInit() {}
  // Runs once when the registry releases the instance with its route.
  virtual void onClose() {}
};

}  // namespace kit
