// `MyApp`: the root view. Applies the chosen theme, installs translations and the route table
// at its first build, and shows the shell (sizing, navigator, snack bars) starting at "/".
#pragma once

#include <QObject>

#include "core/utils/theme_service.h"
#include "engine/app_binding.h"

class QQuickItem;

class MyApp : public QObject {
  Q_OBJECT
public:
  explicit MyApp(engine::AppBinding* binding);

  ThemeController* themeController = nullptr;

  // The toolkit's build step: makes the root item and hands it to the binding. Throws when
  // the shell's QML cannot be made.
  void build();
  [[nodiscard]] QQuickItem* rootItem() const { return m_root; }

private:
  void applyTheme(bool animate);

  engine::AppBinding* m_binding;
  QQuickItem* m_root = nullptr;
  bool m_built = false;
};
