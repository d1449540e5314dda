#pragma once

#include "kit/theme.h"

// The light look; built on first use and kept for the run.
const kit::ThemeData& lightTheme();
