// `ThemeController`: the observable dark-mode flag, read from and saved to the small file
// store under "isDarkMode".
#pragma once

#include "kit/controller.h"

class ThemeController : public kit::Controller {
  Q_OBJECT
  Q_PROPERTY(bool isDarkMode READ isDarkMode NOTIFY isDarkModeChanged)
public:
  using kit::Controller::Controller;

  // Registration: reads "isDarkMode" from the small file store (absent: false). A value of
  // another type throws kit::TypeError.
  void onInit() override;

  [[nodiscard]] bool isDarkMode() const { return m_isDarkMode; }
  // Writes "isDarkMode" to the small file store without waiting, then switches the flag.
  Q_INVOKABLE void saveThemeToPrefs(bool value);

Q_SIGNALS:
  void isDarkModeChanged();

private:
  void setDarkMode(bool value);
  bool m_isDarkMode = false;
};
