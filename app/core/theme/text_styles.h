#pragma once

#include "kit/theme.h"

// The nine text styles both themes share: black, family "cairo".
void applySharedThemeParts(kit::ThemeData& theme);
