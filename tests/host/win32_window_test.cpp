/*
 * Drives Win32Window through real Win32 calls: creation at several engine DPI values and monitors,
 * class registration over the objects' lifetimes, closing, embedding a content child window, and
 * title-bar theming from the user's registry setting. Win32WindowTest builds on TestEngineFixture.
 * The DPI is set through ScopedEnvironment under kEngineDpi, and the engine's queries are checked
 * through LogLinesStartingWith. Theme tests swap the dwm_set_window_attribute function pointer for
 * a recorder that writes into a global vector. They also hold the registry value in an object that
 * puts the user's value back.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"
#include "win32_window.h"

namespace {

// Class name the host window registers; tests look it up directly to see whether the registration
// is still held.
constexpr const wchar_t kClassName[] = L"SCHOOL_HOST_WINDOW";
constexpr const wchar_t kPersonalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t kLightThemeValue[] = L"AppsUseLightTheme";
// DWM attribute number the recorder expects for the dark title bar, the immersive dark mode
// attribute.
constexpr DWORD kUseImmersiveDarkMode = 20;

// True while the host class is registered for this module; GetClassInfoW fails once it is
// unregistered.
bool ClassRegistered() {
  WNDCLASSW window_class;
  return ::GetClassInfoW(::GetModuleHandleW(nullptr), kClassName, &window_class) != 0;
}

// Outer frame in screen coordinates, left zeroed if the call fails so the comparisons still run.
RECT WindowRect(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return rect;
}

// A child window as an engine would hand it over: parked under a hidden window of its own.
class ParkedChild {
 public:
  // parking_ has no WS_VISIBLE, so it stays hidden while the WS_VISIBLE child sits beneath it.
  ParkedChild() {
    parking_ = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    child_ = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parking_,
                               nullptr, nullptr, nullptr);
  }
  // After EmbedContentWindow reparents the child, destroying parking_ no longer takes the child
  // with it; it goes with the host window.
  ~ParkedChild() { ::DestroyWindow(parking_); }

  HWND get() const { return child_; }

 private:
  HWND parking_ = nullptr;
  HWND child_ = nullptr;
};

class Win32WindowTest : public TestEngineFixture {
 protected:
  // 96 DPI keeps scaling at one to one, and the override only has to last through
  // CreateHostWindow. EXPECT_TRUE is used because ASSERT_TRUE cannot be used in a function that
  // returns a value.
  std::unique_ptr<Win32Window> CreateWindowAt96Dpi() {
    ScopedEnvironment dpi(kEngineDpi, "96");
    auto window = std::make_unique<Win32Window>();
    EXPECT_TRUE(window->CreateHostWindow(L"brenvaleschool", {10, 10}, {1280, 720}));
    return window;
  }
};

// ---- creation -----------------------------------------------------------------------------

struct DpiCase {
  unsigned int dpi;
  RECT expected;  // left, top, right, bottom of the outer frame
};

void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.dpi << " DPI"; }

class Win32WindowDpiTest : public Win32WindowTest,
                           public ::testing::WithParamInterface<DpiCase> {};

TEST_P(Win32WindowDpiTest, OriginAndOuterSizeFollowTheMonitorDpiAndTheWindowStartsHidden) {
  // Origin and size are multiplied by dpi/96 and truncated, so each case's expected frame follows
  // from this value.
  ScopedEnvironment dpi(kEngineDpi, std::to_string(GetParam().dpi));
  Win32Window window;
  ASSERT_TRUE(window.CreateHostWindow(L"brenvaleschool", {10, 10}, {1280, 720}));

  HWND handle = window.GetHandle();
  ASSERT_NE(handle, nullptr);
  const RECT rect = WindowRect(handle);
  EXPECT_EQ(rect.left, GetParam().expected.left);
  EXPECT_EQ(rect.top, GetParam().expected.top);
  // Width and height are compared as differences, so the outer size must equal the scaled 1280 x
  // 720 exactly.
  EXPECT_EQ(rect.right - rect.left, GetParam().expected.right - GetParam().expected.left);
  EXPECT_EQ(rect.bottom - rect.top, GetParam().expected.bottom - GetParam().expected.top);
  // Creation leaves the window hidden.
  EXPECT_FALSE(::IsWindowVisible(handle));

  wchar_t title[64] = {};
  ::GetWindowTextW(handle, title, 64);
  EXPECT_STREQ(title, L"brenvaleschool");
  wchar_t class_name[64] = {};
  ::GetClassNameW(handle, class_name, 64);
  EXPECT_STREQ(class_name, kClassName);
  // Only the WS_OVERLAPPEDWINDOW bits are checked; other style bits may also be set.
  EXPECT_EQ(static_cast<DWORD>(::GetWindowLongPtrW(handle, GWL_STYLE)) & WS_OVERLAPPEDWINDOW,
            static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
  // Exactly one DPI query is logged, carrying the value the engine reported.
  EXPECT_EQ(LogLinesStartingWith("dpi_query"),
            std::vector<std::string>{"dpi_query " + std::to_string(GetParam().dpi)});
}

// At 120 DPI the factor is 1.25: 10 becomes 12, and 1280 x 720 becomes 1600 x 900. At 144 DPI it
// is 1.5: 10 becomes 15, and the size becomes 1920 x 1080.
INSTANTIATE_TEST_SUITE_P(
    Dpi, Win32WindowDpiTest,
    ::testing::Values(DpiCase{96, {10, 10, 10 + 1280, 10 + 720}},
                      // 12.5 is truncated to 12.
                      DpiCase{120, {12, 12, 12 + 1600, 12 + 900}},
                      DpiCase{144, {15, 15, 15 + 1920, 15 + 1080}}),
    [](const ::testing::TestParamInfo<DpiCase>& info) {
      // Test names come out as Dpi96, Dpi120 and Dpi144.
      return "Dpi" + std::to_string(info.param.dpi);
    });

// The test display (scripts/test-windows-host) has two monitors, the second bigger than the
// first and nearest to any point beyond both, so that a lookup anywhere but the origin shows.
// Wine makes them of Xinerama heads, which Xvfb puts both at (0, 0): a point inside the first
// is inside both, and Wine then gives the primary one.
bool TwoMonitorsOrdered() {
  // Only an exact value of "2" counts; an unset variable makes the call return 0 and gives false.
  char value[8] = {};
  return ::GetEnvironmentVariableA("BRENVALE_HOST_TEST_MONITORS", value, sizeof(value)) > 0 &&
         std::string(value) == "2";
}

// Hex text of the handle, built the same way as the expected dpi_monitor log line so the two can
// be compared as strings.
std::string HandleText(HMONITOR monitor) {
  char text[32];
  std::snprintf(text, sizeof(text), "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(monitor)));
  return text;
}

struct MonitorCase {
  const char* name;
  POINT origin;
  bool on_second_monitor;
};

void PrintTo(const MonitorCase& c, std::ostream* os) { *os << c.name; }

class Win32WindowMonitorTest : public Win32WindowTest,
                               public ::testing::WithParamInterface<MonitorCase> {};

TEST_P(Win32WindowMonitorTest, TheEngineIsAskedForTheDpiOfTheMonitorAtTheUnscaledOrigin) {
  const POINT origin = GetParam().origin;
  // Monitor of the origin as given, before any DPI scaling; the log must name this one.
  const HMONITOR expected = ::MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST);
  // On a single-monitor display the environment must not claim two monitors, and the
  // second-monitor case is skipped.
  if (::GetSystemMetrics(SM_CMONITORS) < 2) {
    ASSERT_FALSE(TwoMonitorsOrdered()) << "the test display has one monitor only";
    if (GetParam().on_second_monitor) {
      GTEST_SKIP() << "needs a second monitor";
    }
  } else {
    // With several monitors, the origin's monitor must be non-primary exactly when the case
    // expects the second monitor.
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetMonitorInfoW(expected, &info));
    EXPECT_EQ((info.dwFlags & MONITORINFOF_PRIMARY) == 0, GetParam().on_second_monitor);
    // On the ordered display a far point must resolve to another monitor than the program's
    // origin; otherwise any lookup point would give the same answer.
    if (TwoMonitorsOrdered()) {
      ASSERT_NE(::MonitorFromPoint({5000, 5000}, MONITOR_DEFAULTTONEAREST),
                ::MonitorFromPoint({10, 10}, MONITOR_DEFAULTTONEAREST));
    }
  }
  // A scale that moves the origin: the lookup is made before scaling.
  ScopedEnvironment dpi(kEngineDpi, "144");
  Win32Window window;

  // At 1.5 scale, {2000, 10} would become {3000, 15}; the log must still name the monitor of the
  // unscaled point.
  ASSERT_TRUE(window.CreateHostWindow(L"brenvaleschool", {origin.x, origin.y}, {640, 480}));

  // Exactly one monitor lookup is logged.
  EXPECT_EQ(LogLinesStartingWith("dpi_monitor "),
            std::vector<std::string>{"dpi_monitor " + HandleText(expected)});
}

INSTANTIATE_TEST_SUITE_P(
    Origins, Win32WindowMonitorTest,
    ::testing::Values(MonitorCase{"TheProgramsOrigin", {10, 10}, false},
                      // Only the second monitor reaches that far to the right.
                      MonitorCase{"OnTheSecondMonitor", {2000, 10}, true}),
    [](const ::testing::TestParamInfo<MonitorCase>& info) { return info.param.name; });

// Read back in this process, whose icon 101 is the program's: Wine gives no class icon of a
// window of another process (GetClassLongPtrW answers 0), so the running program's own class
// cannot be read from outside there.
TEST_F(Win32WindowTest, TheClassTakesItsIconFromIconResource101) {
  auto window = CreateWindowAt96Dpi();
  // Loading resource 101 again from this module must give the handle the class holds.
  HICON expected = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101));
  ASSERT_NE(expected, nullptr);

  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  // Both the class record and the live window's class icon are checked against it.
  ASSERT_TRUE(::GetClassInfoExW(::GetModuleHandleW(nullptr), kClassName, &window_class));
  EXPECT_EQ(window_class.hIcon, expected);
  EXPECT_EQ(reinterpret_cast<HICON>(::GetClassLongPtrW(window->GetHandle(), GCLP_HICON)),
            expected);
}

TEST_F(Win32WindowTest, AWindowOfTheClassMadeWithoutAnObjectGetsDefaultProcessing) {
  auto window = CreateWindowAt96Dpi();
  // Quit on close is turned on, so a WM_QUIT caused by the stray window's close would show up
  // below.
  window->SetQuitWhenClosed(true);

  // No creation parameter: nothing for the window procedure to bind.
  HWND stray = ::CreateWindowExW(0, kClassName, L"stray", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                 nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(stray, nullptr);
  wchar_t title[16] = {};
  ::GetWindowTextW(stray, title, 16);
  EXPECT_STREQ(title, L"stray");
  ::SendMessageW(stray, WM_CLOSE, 0, 0);

  EXPECT_FALSE(::IsWindow(stray)) << "default processing of WM_CLOSE destroys it";
  EXPECT_TRUE(::IsWindow(window->GetHandle()));
  MSG quit;
  // PM_REMOVE also takes any WM_QUIT out of the queue, so it cannot reach a later test.
  EXPECT_FALSE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
      << "the stray window's end is not the host window's";
}

TEST_F(Win32WindowTest, SecondCreationDestroysTheFirstNativeWindow) {
  std::unique_ptr<Win32Window> window = CreateWindowAt96Dpi();
  HWND first = window->GetHandle();
  ASSERT_TRUE(::IsWindow(first));

  // A second CreateHostWindow on the same object replaces its handle and must not leave the old
  // window alive.
  ASSERT_TRUE(window->CreateHostWindow(L"brenvaleschool", {10, 10}, {1280, 720}));
  EXPECT_FALSE(::IsWindow(first));
  EXPECT_TRUE(::IsWindow(window->GetHandle()));
  EXPECT_NE(window->GetHandle(), first);
}

TEST_F(Win32WindowTest, LastObjectGoneUnregistersTheClassAndALaterCreationRegistersItAgain) {
  auto first = CreateWindowAt96Dpi();
  auto second = CreateWindowAt96Dpi();
  // The registration is shared by all live Win32Window objects rather than held per window.
  ASSERT_TRUE(ClassRegistered());

  first.reset();
  EXPECT_TRUE(ClassRegistered()) << "another window object is still alive";
  second.reset();
  // Releasing the last object unregisters the class.
  EXPECT_FALSE(ClassRegistered());

  // A new object registers the class again, so an earlier unregistration does not block later
  // windows.
  auto third = CreateWindowAt96Dpi();
  EXPECT_TRUE(ClassRegistered());
  EXPECT_TRUE(::IsWindow(third->GetHandle()));
}

TEST_F(Win32WindowTest, DestructionDestroysTheNativeWindow) {
  auto window = CreateWindowAt96Dpi();
  HWND handle = window->GetHandle();
  window.reset();
  // The destructor destroys the native window.
  EXPECT_FALSE(::IsWindow(handle));
}

class RefusingWindow : public Win32Window {
 protected:
  // A refusing hook must make CreateHostWindow report failure.
  bool OnWindowCreated() override { return false; }
};

TEST_F(Win32WindowTest, CreationFailsWhenTheCreatedHookRefuses) {
  RefusingWindow window;
  EXPECT_FALSE(window.CreateHostWindow(L"brenvaleschool", {10, 10}, {1280, 720}));
}

// ---- closing ---------------------------------------------------------------------------------

class Win32WindowCloseTest : public Win32WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Win32WindowCloseTest, ClosingPostsQuitOnlyWhenAsked) {
  auto window = CreateWindowAt96Dpi();
  // true asks for a quit message when the window closes; false keeps the message loop running.
  window->SetQuitWhenClosed(GetParam());
  HWND handle = window->GetHandle();

  ::SendMessageW(handle, WM_CLOSE, 0, 0);

  EXPECT_FALSE(::IsWindow(handle));
  // The object drops its handle once the native window is destroyed.
  EXPECT_EQ(window->GetHandle(), nullptr);
  MSG quit;
  const bool quit_posted = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
  EXPECT_EQ(quit_posted, GetParam());
  if (quit_posted) {
    // The quit message carries exit code 0.
    EXPECT_EQ(quit.wParam, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(QuitWhenClosed, Win32WindowCloseTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // Row names: Quits for true, StaysInTheLoop for false.
                           return info.param ? "Quits" : "StaysInTheLoop";
                         });

// ---- content window --------------------------------------------------------------------------

TEST_F(Win32WindowTest, EmbeddedContentFillsTheClientAreaAndHasTheFocus) {
  auto window = CreateWindowAt96Dpi();
  // Declared after window, so it is destroyed before the host window.
  ParkedChild content;

  // Reparents the child into the host, sizes it and focuses it.
  window->EmbedContentWindow(content.get());

  EXPECT_EQ(::GetParent(content.get()), window->GetHandle());
  RECT client{};
  ::GetClientRect(window->GetHandle(), &client);
  RECT child{};
  ::GetClientRect(content.get(), &child);
  // Only right and bottom are compared, because GetClientRect always reports left and top as 0.
  EXPECT_EQ(child.right, client.right);
  EXPECT_EQ(child.bottom, client.bottom);
  EXPECT_EQ(::GetFocus(), content.get());
}

TEST_F(Win32WindowTest, ResizingMovesTheContentToTheNewClientArea) {
  auto window = CreateWindowAt96Dpi();
  ParkedChild content;
  window->EmbedContentWindow(content.get());

  ::SetWindowPos(window->GetHandle(), nullptr, 0, 0, 700, 500,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  RECT client{};
  ::GetClientRect(window->GetHandle(), &client);
  // The frame takes part of the 700 outer width, so the client is narrower; the content must match
  // the client, not the outer size.
  ASSERT_LT(client.right, 700);
  // The child's screen rectangle is read as two POINTs and mapped into host client coordinates.
  RECT child{};
  ::GetWindowRect(content.get(), &child);
  ::MapWindowPoints(HWND_DESKTOP, window->GetHandle(), reinterpret_cast<POINT*>(&child), 2);
  EXPECT_EQ(child.left, 0);
  EXPECT_EQ(child.top, 0);
  EXPECT_EQ(child.right, client.right);
  EXPECT_EQ(child.bottom, client.bottom);
}

TEST_F(Win32WindowTest, ActivationGivesTheFocusBackToTheContent) {
  auto window = CreateWindowAt96Dpi();
  ParkedChild content;
  window->EmbedContentWindow(content.get());
  // A second child of the host takes the focus away from the content.
  HWND other = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                 window->GetHandle(), nullptr, nullptr, nullptr);
  ::SetFocus(other);
  ASSERT_EQ(::GetFocus(), other);

  ::SendMessageW(window->GetHandle(), WM_ACTIVATE, WA_ACTIVE, 0);

  // WM_ACTIVATE with WA_ACTIVE must hand the focus back to the content.
  EXPECT_EQ(::GetFocus(), content.get());
}

TEST_F(Win32WindowTest, DpiChangeAppliesTheSuggestedRectangle) {
  auto window = CreateWindowAt96Dpi();
  // The 1280 x 720 frame scaled by 1.25 to 1600 x 900, at a new origin, as the 120 DPI suggestion
  // in lParam.
  RECT suggested = {40, 30, 40 + 1600, 30 + 900};

  ::SendMessageW(window->GetHandle(), WM_DPICHANGED, MAKEWPARAM(120, 120),
                 reinterpret_cast<LPARAM>(&suggested));

  // Position and size must match the suggested rectangle exactly.
  const RECT rect = WindowRect(window->GetHandle());
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 30);
  EXPECT_EQ(rect.right, 40 + 1600);
  EXPECT_EQ(rect.bottom, 30 + 900);
}

// ---- title bar theme -------------------------------------------------------------------------

struct AttributeCall {
  HWND window;
  DWORD attribute;
  BOOL value;
  DWORD size;
};
// Global because the recorder is a plain function pointer and cannot capture state;
// ThemeTest::SetUp clears it.
std::vector<AttributeCall> attribute_calls;

// Reads the value as a BOOL. It returns S_OK, so the window goes on as if the attribute had been
// applied.
HRESULT WINAPI RecordAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
  attribute_calls.push_back({window, attribute, *static_cast<const BOOL*>(value), size});
  return S_OK;
}

// The registry setting as a test wants it; the user's own is put back afterwards.
class LightThemeSetting {
 public:
  // Saves the current DWORD value, if any, before a test changes it; a value of another type is
  // treated as absent.
  LightThemeSetting() {
    DWORD value = 0;
    DWORD size = sizeof(value);
    had_value_ = ::RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue,
                                RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS;
    saved_ = value;
  }
  // Puts the saved value back, or deletes the value if there was none.
  ~LightThemeSetting() {
    if (had_value_) {
      SetDword(saved_);
    } else {
      Remove();
    }
  }
  void SetDword(DWORD value) {
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue, REG_DWORD,
                                &value, sizeof(value)),
              ERROR_SUCCESS);
  }
  void SetText(const wchar_t* text) {
    // The size counts the terminating null: L"0" is two wide characters, 4 bytes.
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue, REG_SZ,
                                text, static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
  // The result is ignored, so removing an already missing value is harmless.
  void Remove() { ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue); }

 private:
  bool had_value_ = false;
  DWORD saved_ = 0;
};

class ThemeTest : public Win32WindowTest {
 protected:
  // Swaps the window's DWM call for the recorder; the previous pointer is kept so TearDown can
  // restore it for later tests.
  void SetUp() override {
    Win32WindowTest::SetUp();
    attribute_calls.clear();
    saved_function_ = dwm_set_window_attribute;
    dwm_set_window_attribute = RecordAttribute;
  }
  void TearDown() override {
    dwm_set_window_attribute = saved_function_;
    Win32WindowTest::TearDown();
  }

  // Built before SetUp and destroyed after TearDown, so it saves the user's setting before any
  // test changes it and restores it last.
  LightThemeSetting setting_;
  SetWindowAttributeFunction saved_function_ = nullptr;
};

enum class Setting { kDark, kLight, kMissing, kNotADword, kOtherNumber };

struct ThemeCase {
  const char* name;
  Setting setting;
  bool expect_call;
  BOOL expect_dark;
};

void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.name; }

class ThemeChoiceTest : public ThemeTest, public ::testing::WithParamInterface<ThemeCase> {
 protected:
  // Registry states per case: 0 is dark, 1 and 2 are nonzero numbers, and REG_SZ "0" is a value of
  // the wrong type.
  void Apply(Setting setting) {
    switch (setting) {
      case Setting::kDark: setting_.SetDword(0); break;
      case Setting::kLight: setting_.SetDword(1); break;
      case Setting::kOtherNumber: setting_.SetDword(2); break;
      case Setting::kMissing: setting_.Remove(); break;
      case Setting::kNotADword: setting_.SetText(L"0"); break;
    }
  }
};

TEST_P(ThemeChoiceTest, CreationSetsTheTitleBarFromTheUserSetting) {
  Apply(GetParam().setting);
  // The setting is applied before creation, because creation reads it.
  auto window = CreateWindowAt96Dpi();

  // A missing setting or one of the wrong type gives no DWM call at all, not a default.
  if (!GetParam().expect_call) {
    EXPECT_TRUE(attribute_calls.empty());
    return;
  }
  // One call is expected, to this window, with the dark-mode attribute, the expected BOOL and
  // sizeof(BOOL) as size.
  ASSERT_EQ(attribute_calls.size(), 1u);
  EXPECT_EQ(attribute_calls[0].window, window->GetHandle());
  EXPECT_EQ(attribute_calls[0].attribute, kUseImmersiveDarkMode);
  EXPECT_EQ(attribute_calls[0].value, GetParam().expect_dark);
  EXPECT_EQ(attribute_calls[0].size, sizeof(BOOL));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ThemeChoiceTest,
    ::testing::Values(ThemeCase{"DarkAppsGiveADarkTitleBar", Setting::kDark, true, TRUE},
                      ThemeCase{"LightAppsGiveALightTitleBar", Setting::kLight, true, FALSE},
                      ThemeCase{"AnyNonZeroValueIsLight", Setting::kOtherNumber, true, FALSE},
                      ThemeCase{"MissingSettingLeavesTheTitleBar", Setting::kMissing, false,
                                FALSE},
                      ThemeCase{"TextSettingLeavesTheTitleBar", Setting::kNotADword, false,
                                FALSE}),
    [](const ::testing::TestParamInfo<ThemeCase>& info) { return info.param.name; });

TEST_F(ThemeTest, ColorizationChangeFollowsASwitchFromDarkToLight) {
  setting_.SetDword(0);
  auto window = CreateWindowAt96Dpi();
  // Switched to light after creation; only the colorization message should make the window read it
  // again.
  setting_.SetDword(1);

  ::SendMessageW(window->GetHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);

  // The first call comes from creation (dark) and the second from the message (light).
  ASSERT_EQ(attribute_calls.size(), 2u);
  EXPECT_EQ(attribute_calls[0].value, TRUE);
  EXPECT_EQ(attribute_calls[1].value, FALSE);
  EXPECT_EQ(attribute_calls[1].window, window->GetHandle());
}

TEST_F(ThemeTest, TheRealDwmCallIsMadeWithoutHarm) {
  // Where the system lacks the attribute the refusal is ignored.
  dwm_set_window_attribute = saved_function_;
  // The real function is back in place, and dark mode is requested so the real call is made.
  setting_.SetDword(0);
  auto window = CreateWindowAt96Dpi();
  EXPECT_TRUE(::IsWindow(window->GetHandle()));
}

}  // namespace
