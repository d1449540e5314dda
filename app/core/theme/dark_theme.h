#pragma once

#include "kit/theme.h"

// The dark look; built on first use and kept for the run.
const kit::ThemeData& darkTheme();
