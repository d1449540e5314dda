/*
 * Tests a Windows host window that embeds a test engine's view, reading the order of the engine's
 * calls from the log lines it writes (create, registrar, frame, offer, destroy). Creation copies
 * the project, registers the plugins, makes the view fill the client area and keeps the window
 * hidden until a frame runs the frame callback. Messages are offered to the view first; those it
 * leaves go on to the host and to default processing, which DefaultProcessingRecorder logs into
 * the same file by patching the import of DefWindowProcW. Closing and destruction release the
 * engine's controller once, before WM_QUIT is posted.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine_project.h"
#include "engine_window.h"
#include "import_patch.h"
#include "test_support.h"

namespace {

// The eight registrar lines the engine log must show, in exactly this order.
const std::vector<std::string> kRegistrationsInOrder = {
    "registrar DocumentDatabasePlugin", "registrar WebPageWindowPlugin",
    "registrar CoreAppPlugin",          "registrar VideoLibrariesPlugin",
    "registrar VideoOutputPlugin",      "registrar PermissionsPlugin",
    "registrar DisplayBrightnessPlugin", "registrar LinkOpenerPlugin"};

// Returns null when no child of the host has the test engine view's class.
HWND ViewOf(HWND host) {
  return ::FindWindowExW(host, nullptr, L"BRENVALE_TEST_ENGINE_VIEW", nullptr);
}

// GetClientRect always gives left and top as 0, so right and bottom are the width and the height.
RECT ClientRect(HWND window) {
  RECT rect{};
  ::GetClientRect(window, &rect);
  return rect;
}

class EngineWindowTest : public TestEngineFixture {
 protected:
  void SetUp() override {
    TestEngineFixture::SetUp();
    ::SetEnvironmentVariableA(kEngineDpi, "96");
  }

  std::unique_ptr<EngineWindow> MakeWindow() {
    // With the root "data", the paths expected below are data\app_assets, data\icudtl.dat and
    // data\app.so.
    EngineProject project(L"data");
    return std::make_unique<EngineWindow>(project);
  }

  static bool Create(EngineWindow& window) {
    // Creates the window at 10,10 with size 1280x720; returns false when the engine or its view
    // could not be made.
    return window.CreateHostWindow(L"brenvaleschool", {10, 10}, {1280, 720});
  }
};

// ---- creation --------------------------------------------------------------------------------

TEST_F(EngineWindowTest, TheViewIsMadeForTheClientAreaFromTheWindowsOwnCopyOfTheProject) {
  EngineProject project(L"data");
  project.set_entry_arguments({"--first", "two words"});
  EngineWindow window(project);
  // Changes after construction are not the window's.
  project.module_file = L"elsewhere\\other.so";
  project.set_entry_arguments({});

  ASSERT_TRUE(Create(window));

  const RECT client = ClientRect(window.GetHandle());
  // The create line reports the host's client width and height, so the view is sized to the client
  // area, not to the outer 1280x720.
  const std::vector<std::string> expected = {
      "create width=" + std::to_string(client.right) + " height=" + std::to_string(client.bottom),
      "asset_folder=\"data\\app_assets\"",
      "icu_data_file=\"data\\icudtl.dat\"",
      "module_file=\"data\\app.so\"",
      "entry_routine=\"\"",
      "entry_argument_count=2",
      "entry_argument[0]=\"--first\"",
      "entry_argument[1]=\"two words\""};
  const std::vector<std::string> lines = LogLines();
  // Index of the first create line; the expected lines must follow it with no gaps.
  const auto created = FirstLogLine("create ");
  ASSERT_TRUE(created.has_value());
  // Keeps the slice below inside the log.
  ASSERT_GE(lines.size(), *created + expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + *created,
                                     lines.begin() + *created + expected.size()),
            expected);
}

TEST_F(EngineWindowTest, CreationRegistersTheEightPluginsInOrderAndEmbedsTheView) {
  auto window = MakeWindow();
  ASSERT_TRUE(Create(*window));

  // Exactly these eight lines, none more, in this order.
  EXPECT_EQ(LogLinesStartingWith("registrar "), kRegistrationsInOrder);
  HWND view = ViewOf(window->GetHandle());
  ASSERT_NE(view, nullptr) << "the view is not a child of the host window";
  const RECT client = ClientRect(window->GetHandle());
  const RECT view_rect = ClientRect(view);
  EXPECT_EQ(view_rect.right, client.right);
  EXPECT_EQ(view_rect.bottom, client.bottom);
  // Keyboard focus goes to the view after creation.
  EXPECT_EQ(::GetFocus(), view);
  // Plugins are registered before the frame callback is set and the redraw asked for.
  EXPECT_LT(FirstLogLine("registrar LinkOpenerPlugin"), FirstLogLine("next_frame_callback set"));
  EXPECT_LT(FirstLogLine("next_frame_callback set"), FirstLogLine("force_redraw"));
}

TEST_F(EngineWindowTest, TheWindowStaysHiddenUntilTheEngineDrawsAFrame) {
  auto window = MakeWindow();
  ASSERT_TRUE(Create(*window));
  EXPECT_FALSE(::IsWindowVisible(window->GetHandle()));
  // No frame is drawn during creation itself.
  EXPECT_TRUE(LogLinesStartingWith("frame ").empty());

  // Pumping lets the engine draw its first frame, which runs the callback and shows the window.
  PumpMessages();

  EXPECT_TRUE(::IsWindowVisible(window->GetHandle()));
  const std::vector<std::string> frames = LogLinesStartingWith("frame ");
  ASSERT_FALSE(frames.empty());
  // Frame 1 runs the callback: hidden before it, visible after it.
  EXPECT_EQ(frames[0], "frame 1 callback=1 visible_before=0 visible_after=1");
  // Repaints of the now visible view draw more frames; none has a callback left to run.
  for (size_t i = 1; i < frames.size(); ++i) {
    EXPECT_NE(frames[i].find("callback=0"), std::string::npos) << frames[i];
  }
}

TEST_F(EngineWindowTest, AFirstFrameDrawnBeforeTheCallbackWasSetStillLeadsToShowing) {
  // Makes the test engine draw a frame during creation, before any callback is set.
  ScopedEnvironment early(kEngineFrameOnCreate, "1");
  auto window = MakeWindow();
  ASSERT_TRUE(Create(*window));
  EXPECT_FALSE(::IsWindowVisible(window->GetHandle()));

  PumpMessages();

  EXPECT_TRUE(::IsWindowVisible(window->GetHandle()));
  const std::vector<std::string> frames = LogLinesStartingWith("frame ");
  ASSERT_GE(frames.size(), 2u);
  // That early frame has no callback and does not show the window; the second frame runs the
  // callback and shows it.
  EXPECT_EQ(frames[0], "frame 1 callback=0 visible_before=0 visible_after=0");
  EXPECT_EQ(frames[1], "frame 2 callback=1 visible_before=0 visible_after=1");
}

TEST_F(EngineWindowTest, LaterFramesDoNotShowTheWindowAgain) {
  auto window = MakeWindow();
  ASSERT_TRUE(Create(*window));
  PumpMessages();
  ASSERT_TRUE(::IsWindowVisible(window->GetHandle()));

  ::ShowWindow(window->GetHandle(), SW_HIDE);
  ::PostMessageW(ViewOf(window->GetHandle()), ::RegisterWindowMessageW(L"BrenvaleTestEngineFrame"),
                 0, 0);
  PumpMessages();

  EXPECT_FALSE(::IsWindowVisible(window->GetHandle()));
  const std::vector<std::string> frames = LogLinesStartingWith("frame ");
  ASSERT_GE(frames.size(), 2u);
  // The callback ran once and is gone, so the new frame leaves the window hidden.
  EXPECT_NE(frames.back().find("callback=0 visible_before=0 visible_after=0"), std::string::npos)
      << frames.back();
}

class EngineWindowFailureTest : public EngineWindowTest,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(EngineWindowFailureTest, AMissingPartFailsCreationAndTheWindowIsNeverShown) {
  // "engine" or "view" names the part the test engine fails to make.
  ScopedEnvironment fail(kEngineFail, GetParam());
  auto window = MakeWindow();

  EXPECT_FALSE(Create(*window));
  HWND handle = window->GetHandle();
  PumpMessages();

  // A failed creation leaves the native window in place, hidden, until the EngineWindow object is
  // destroyed.
  EXPECT_TRUE(::IsWindow(handle)) << "the hidden window stays until the object goes";
  EXPECT_FALSE(::IsWindowVisible(handle));
  EXPECT_TRUE(LogLinesStartingWith("registrar ").empty());
  EXPECT_TRUE(LogLinesStartingWith("frame ").empty());
  EXPECT_TRUE(LogLinesStartingWith("destroy").empty()) << "the controller is kept until then";

  // Messages still reach a window whose controller is half made.
  ::SendMessageW(handle, WM_FONTCHANGE, 0, 0);

  window.reset();
  // Destroying the object releases the controller once, and the native window with it.
  EXPECT_EQ(LogLinesStartingWith("destroy").size(), 1u);
  EXPECT_FALSE(::IsWindow(handle));
}

INSTANTIATE_TEST_SUITE_P(MissingPart, EngineWindowFailureTest,
                         ::testing::Values("engine", "view"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // The first character of the parameter picks the test name, NoEngine or
                           // NoView.
                           return std::string("No") + (info.param[0] == 'e' ? "Engine" : "View");
                         });

TEST_F(EngineWindowTest, ASecondCreationReleasesTheFirstControllerBeforeMakingTheNext) {
  auto window = MakeWindow();
  ASSERT_TRUE(Create(*window));
  HWND first = window->GetHandle();

  // Creates again on the same object.
  ASSERT_TRUE(Create(*window));

  // The first native window is gone after the second creation.
  EXPECT_FALSE(::IsWindow(first));
  const std::vector<std::string> lines = LogLines();
  std::vector<std::string> lifecycle;
  for (const std::string& line : lines) {
    if (line.rfind("create ", 0) == 0 || line.rfind("destroy", 0) == 0) {
      // Keeps the first word: "create width=…" gives "create"; a line that is just "destroy" has
      // no space, so find returns npos and substr keeps the whole line.
      lifecycle.push_back(line.substr(0, line.find(' ')));
    }
  }
  // The old controller is destroyed between the two creations, never after the second one.
  EXPECT_EQ(lifecycle, (std::vector<std::string>{"create", "destroy", "create"}));
}

// ---- messages --------------------------------------------------------------------------------

// Writes each `message` that the host's code in this test program hands DefWindowProcW to the
// engine log, so that its place among the engine's lines shows; the system still handles it.
class DefaultProcessingRecorder {
 public:
  // Swaps this program's import of DefWindowProcW for Record and keeps the original in real_; a
  // failed patch leaves real_ null, which installed() reports.
  DefaultProcessingRecorder(const std::string& log_path, UINT message) {
    log_path_ = log_path;
    message_ = message;
    real_ = reinterpret_cast<DefaultProcedure>(PatchImport(
        ::GetModuleHandleW(nullptr), "USER32.dll", "DefWindowProcW",
        reinterpret_cast<void*>(&Record)));
  }
  // Puts the original procedure back and clears real_.
  ~DefaultProcessingRecorder() {
    PatchImport(::GetModuleHandleW(nullptr), "USER32.dll", "DefWindowProcW",
                reinterpret_cast<void*>(real_));
    real_ = nullptr;
  }

  bool installed() const { return real_ != nullptr; }

 private:
  using DefaultProcedure = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);

  // Record is a plain function pointer with no object, so the path, the message and the original
  // procedure live in static fields, and only one recorder can be active at a time.
  static LRESULT WINAPI Record(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == message_) {
      // E.g. WM_FONTCHANGE with wparam 7 and lparam 9 gives "default 0x001d wparam=7 lparam=9";
      // snprintf cuts any longer text to fit the buffer.
      char line[96];
      std::snprintf(line, sizeof(line), "default 0x%04x wparam=%llu lparam=%lld", message,
                    static_cast<unsigned long long>(wparam), static_cast<long long>(lparam));
      // The file is opened for appending on every call, so the line lands after whatever the
      // engine has written so far.
      std::ofstream(log_path_, std::ios::app | std::ios::binary) << line << "\n";
    }
    // The message is always passed on, so the system's default processing still happens.
    return real_(window, message, wparam, lparam);
  }

  static inline std::string log_path_;
  static inline UINT message_ = 0;
  static inline DefaultProcedure real_ = nullptr;
};

struct FontChangeCase {
  const char* name;
  // Formatted as message=result, e.g. "0x001d=1234" makes the view handle WM_FONTCHANGE and return
  // 1234.
  const char* handled_by_view;  // the test engine's order, or null
  LRESULT expected_result;
  // The engine's and the default processing's lines for the message, in order.
  std::vector<std::string> expected_lines;
};

// gtest prints a case by its name rather than by its bytes.
void PrintTo(const FontChangeCase& c, std::ostream* os) { *os << c.name; }

class EngineWindowFontTest : public EngineWindowTest,
                             public ::testing::WithParamInterface<FontChangeCase> {};

TEST_P(EngineWindowFontTest, FontChange) {
  // Set only for the handled case; a null pointer leaves the variable unset.
  std::unique_ptr<ScopedEnvironment> handle;
  if (GetParam().handled_by_view != nullptr) {
    handle = std::make_unique<ScopedEnvironment>(kEngineHandle, GetParam().handled_by_view);
  }
  auto window = MakeWindow();
  ASSERT_TRUE(Create(*window));
  // Installed after creation and removed when the test ends.
  DefaultProcessingRecorder recorder(log_path_, WM_FONTCHANGE);
  ASSERT_TRUE(recorder.installed());

  // wparam 7 and lparam 9 make the lines from this one send recognisable.
  const LRESULT result = ::SendMessageW(window->GetHandle(), WM_FONTCHANGE, 7, 9);

  EXPECT_EQ(result, GetParam().expected_result);
  std::vector<std::string> lines;
  for (const std::string& line : LogLines()) {
    // 0x001d is WM_FONTCHANGE; only its offer lines, its default lines and the font reload line
    // are kept.
    if (line.rfind("offer 0x001d", 0) == 0 || line == "reload_system_fonts" ||
        line.rfind("default 0x001d", 0) == 0) {
      lines.push_back(line);
    }
  }
  EXPECT_EQ(lines, GetParam().expected_lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineWindowFontTest,
    ::testing::Values(
        // The same message goes on to the base handler, whose default processing gives 0.
        FontChangeCase{"UnhandledReloadsFontsAndReachesTheBaseHandler", nullptr, 0,
                       {"offer 0x001d wparam=7", "reload_system_fonts",
                        "default 0x001d wparam=7 lparam=9"}},
        FontChangeCase{"HandledByTheViewGoesNoFurther", "0x001d=1234", 1234,
                       {"offer 0x001d wparam=7 handled=1234"}}),
    [](const ::testing::TestParamInfo<FontChangeCase>& info) { return info.param.name; });

TEST_F(EngineWindowTest, AResizeThatTheViewHandlesDoesNotReachTheBaseHandler) {
  // 0x0005 is WM_SIZE; the view handles it and returns 0.
  ScopedEnvironment handle(kEngineHandle, "0x0005=0");
  auto window = MakeWindow();
  ASSERT_TRUE(Create(*window));
  HWND view = ViewOf(window->GetHandle());
  const RECT before = ClientRect(view);

  ::SetWindowPos(window->GetHandle(), nullptr, 0, 0, 700, 500,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  const RECT after = ClientRect(view);
  // The handled resize never reaches the code that sizes the view, so the view keeps its size.
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(EngineWindowTest, AResizeThatTheViewLeavesMovesTheView) {
  auto window = MakeWindow();
  ASSERT_TRUE(Create(*window));
  HWND view = ViewOf(window->GetHandle());

  ::SetWindowPos(window->GetHandle(), nullptr, 0, 0, 700, 500,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  const RECT client = ClientRect(window->GetHandle());
  const RECT view_rect = ClientRect(view);
  // When the resize is left to the host, the view is made to fill the new client area.
  EXPECT_EQ(view_rect.right, client.right);
  EXPECT_EQ(view_rect.bottom, client.bottom);
  EXPECT_FALSE(LogLinesStartingWith("offer 0x0005").empty());
}

// ---- closing ---------------------------------------------------------------------------------

TEST_F(EngineWindowTest, ClosingStopsTheEngineBeforeQuitIsPosted) {
  auto window = MakeWindow();
  ASSERT_TRUE(Create(*window));
  // With quit-when-closed on, closing must post WM_QUIT.
  window->SetQuitWhenClosed(true);
  // Pumping first shows the window, so the close starts from a visible window.
  PumpMessages();

  ::SendMessageW(window->GetHandle(), WM_CLOSE, 0, 0);

  // 0x0002 is WM_DESTROY.
  const auto offered_destroy = FirstLogLine("offer 0x0002");
  const auto released = FirstLogLine("destroy ");
  ASSERT_TRUE(offered_destroy.has_value()) << "the view sees WM_DESTROY";
  ASSERT_TRUE(released.has_value());
  EXPECT_LT(*offered_destroy, *released);
  // quit_pending=0: no WM_QUIT was queued yet when the controller was released.
  EXPECT_EQ(LogLines()[*released], "destroy quit_pending=0");
  MSG quit;
  // Afterwards WM_QUIT is in the queue, and PM_REMOVE takes it out so it does not end a later
  // pump.
  EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

  window.reset();
  // Destroying the object after the close releases nothing a second time.
  EXPECT_EQ(LogLinesStartingWith("destroy").size(), 1u) << "released once only";
}

TEST_F(EngineWindowTest, DestructionReleasesTheControllerAndTheNativeWindow) {
  auto window = MakeWindow();
  ASSERT_TRUE(Create(*window));
  HWND handle = window->GetHandle();

  window.reset();

  // Destruction also destroys the native window.
  EXPECT_FALSE(::IsWindow(handle));
  EXPECT_EQ(LogLinesStartingWith("destroy").size(), 1u);
}

}  // namespace
