#pragma once

// The application icon group; the window class takes its icon from it.
#define IDI_APP_ICON 101
