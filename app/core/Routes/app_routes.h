// `AppRoutes.routes`: the route table, in its order.
#pragma once

#include <QList>

#include "kit/navigator.h"

class AppRoutes {
public:
  static const QString kModuleRoot;  // where the app's QML files live in the resources
  // Built on first use and kept for the run.
  static const QList<kit::Navigator::Route>& routes();
};
