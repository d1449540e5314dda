// `MyLocalController`: switches the interface language at run time and remembers it under "lang".
#pragma once

#include "kit/controller.h"

class MyLocalController : public kit::Controller {
  Q_OBJECT
public:
  using kit::Controller::Controller;
  // Makes languageCode (a locale of that language alone) current at once, refreshing every
  // screen, and writes "lang" without waiting.
  Q_INVOKABLE void changeLocale(const QString& languageCode);
};
