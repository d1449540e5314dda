// Starts the built brenvaleschool.exe (beside this test) against the test engine.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

std::wstring ProgramPath() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  folder.erase(folder.find_last_of(L'\\') + 1);
  return folder + L"brenvaleschool.exe";
}

// ---- the test's own console ------------------------------------------------------------------

bool HaveConsole() {
  HANDLE output = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
  if (output == INVALID_HANDLE_VALUE) {
    return false;
  }
  ::CloseHandle(output);
  return true;
}

// The lines of the console this process is attached to, without trailing blanks; blank lines
// are left out.
std::vector<std::string> ConsoleLines() {
  std::vector<std::string> lines;
  HANDLE output = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
  if (output == INVALID_HANDLE_VALUE) {
    return lines;
  }
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (::GetConsoleScreenBufferInfo(output, &info)) {
    std::vector<char> row(static_cast<size_t>(info.dwSize.X));
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
      DWORD read = 0;
      ::ReadConsoleOutputCharacterA(output, row.data(), static_cast<DWORD>(row.size()), {0, y},
                                    &read);
      std::string line(row.data(), read);
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) {
        lines.push_back(line);
      }
    }
  }
  ::CloseHandle(output);
  return lines;
}

// A console of the test's own, emptied, that a program started from the test can attach to.
void TakeEmptyConsole() {
  if (!HaveConsole()) {
    // Wine may leave a console process started without a terminal with a console it cannot
    // use; a new one replaces it.
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole()) << "error " << ::GetLastError();
  }
  HANDLE output = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
  ASSERT_NE(output, INVALID_HANDLE_VALUE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(output, &info));
  DWORD written = 0;
  ::FillConsoleOutputCharacterW(output, L' ', static_cast<DWORD>(info.dwSize.X) * info.dwSize.Y,
                                {0, 0}, &written);
  ::SetConsoleCursorPosition(output, {0, 0});
  ::CloseHandle(output);
}

// ---- running the program ---------------------------------------------------------------------

struct RunOptions {
  // As the program's debugger.
  bool debugged = false;
  // Given to the program as its standard output and error; none when null.
  HANDLE standard_output = nullptr;
  // Runs once the engine has shown the window (not for a debugged run), with the program's
  // process id; the window is closed afterwards.
  std::function<void(DWORD process_id)> when_shown;
};

struct ProgramRun {
  bool finished = false;
  DWORD exit_code = 0;
  // The console the program wrote to, read when the engine said it had written (debugged runs)
  // or after the end (the test's own console).
  std::vector<std::string> console_lines;
};

std::string DebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
  if (info.fUnicode || info.nDebugStringLength == 0) {
    return std::string();
  }
  std::string text(info.nDebugStringLength, '\0');
  SIZE_T read = 0;
  ::ReadProcessMemory(process, info.lpDebugStringData, text.data(), text.size(), &read);
  text.resize(std::min<size_t>(read, text.find('\0')));
  return text;
}

// The console of the stopped program: the test's own when it has one (the program attached to
// it), otherwise the program's, which the test attaches to for the reading.
std::vector<std::string> ProgramConsoleLines(DWORD process_id) {
  if (HaveConsole()) {
    return ConsoleLines();
  }
  if (!::AttachConsole(process_id)) {
    return {};
  }
  std::vector<std::string> lines = ConsoleLines();
  ::FreeConsole();
  return lines;
}

// A debugger that lets everything pass until the process ends.
void Debug(DWORD process_id, HANDLE process, ProgramRun& run) {
  const ULONGLONG deadline = ::GetTickCount64() + 60000;
  DEBUG_EVENT event;
  while (::GetTickCount64() < deadline) {
    if (!::WaitForDebugEvent(&event, 1000)) {
      continue;
    }
    DWORD status = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        if (event.u.CreateProcessInfo.hFile != nullptr) {
          ::CloseHandle(event.u.CreateProcessInfo.hFile);
        }
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile != nullptr) {
          ::CloseHandle(event.u.LoadDll.hFile);
        }
        break;
      case EXCEPTION_DEBUG_EVENT:
        if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
          status = DBG_EXCEPTION_NOT_HANDLED;
        }
        break;
      case OUTPUT_DEBUG_STRING_EVENT:
        // The program waits in the engine until this event is continued.
        if (DebugString(process, event.u.DebugString) == kEngineConsoleWrittenMarker) {
          run.console_lines = ProgramConsoleLines(process_id);
        }
        break;
    }
    ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) {
      break;
    }
  }
}

// The program's top-level windows of the host's window class.
std::vector<HWND> HostWindowsOf(DWORD process_id) {
  struct Search {
    DWORD process_id;
    std::vector<HWND> found;
  } search{process_id, {}};
  ::EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        wchar_t class_name[64] = {};
        ::GetClassNameW(window, class_name, 64);
        if (owner == search->process_id && std::wcscmp(class_name, L"SCHOOL_HOST_WINDOW") == 0) {
          search->found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Runs the program with `arguments` after its quoted name and waits for it to end. It is always
// started detached: on Windows a GUI program gets no console from the one it is started from,
// while Wine would hand it that console; detached, it finds its parent's console only by
// attaching to it, as on Windows.
ProgramRun RunProgram(const std::wstring& arguments, const RunOptions& options = {}) {
  const std::wstring program = ProgramPath();
  std::wstring command_line = L"\"" + program + L"\"" + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  if (options.standard_output != nullptr) {
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdOutput = options.standard_output;
    startup.hStdError = options.standard_output;
  }
  std::unique_ptr<ScopedEnvironment> shown_order;
  HANDLE shown = nullptr;
  if (options.when_shown) {
    const std::string name =
        "brenvale-host-test-shown-" + std::to_string(::GetCurrentProcessId());
    shown = ::CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    shown_order = std::make_unique<ScopedEnvironment>(kEngineShownEvent, name);
  }
  PROCESS_INFORMATION process{};
  ProgramRun run;
  DWORD flags = DETACHED_PROCESS;
  if (options.debugged) {
    flags |= DEBUG_ONLY_THIS_PROCESS;
  }
  const BOOL inherit = options.standard_output != nullptr;
  if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, inherit, flags,
                        nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "cannot start the program, error " << ::GetLastError();
    if (shown != nullptr) {
      ::CloseHandle(shown);
    }
    return run;
  }
  if (options.debugged) {
    Debug(process.dwProcessId, process.hProcess, run);
  } else if (options.when_shown) {
    HANDLE waits[] = {shown, process.hProcess};
    if (::WaitForMultipleObjects(2, waits, FALSE, 60000) == WAIT_OBJECT_0) {
      options.when_shown(process.dwProcessId);
      for (HWND window : HostWindowsOf(process.dwProcessId)) {
        ::PostMessageW(window, WM_CLOSE, 0, 0);
      }
    } else {
      ADD_FAILURE() << "the window was never shown";
    }
  }
  if (::WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
    run.finished = true;
    ::GetExitCodeProcess(process.hProcess, &run.exit_code);
  } else {
    ::TerminateProcess(process.hProcess, 99);
  }
  if (!options.debugged && HaveConsole()) {
    run.console_lines = ConsoleLines();
  }
  if (shown != nullptr) {
    ::CloseHandle(shown);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return run;
}

const std::vector<std::string> kRegistrationsInOrder = {
    "registrar DocumentDatabasePlugin", "registrar WebPageWindowPlugin",
    "registrar CoreAppPlugin",          "registrar VideoLibrariesPlugin",
    "registrar VideoOutputPlugin",      "registrar PermissionsPlugin",
    "registrar DisplayBrightnessPlugin", "registrar LinkOpenerPlugin"};

class ProgramTest : public TestEngineFixture {};

// ---- a normal run ------------------------------------------------------------------------------

struct CommandLineCase {
  const char* name;
  const wchar_t* arguments;
  std::vector<std::string> expected;  // the log lines of the entry arguments
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

class ProgramRunTest : public ProgramTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(ProgramRunTest, HandsTheEngineTheProjectAndArgumentsShowsAfterAFrameAndExitsZero) {
  ScopedEnvironment close(kEngineCloseWhenShown, "1");

  const ProgramRun run = RunProgram(GetParam().arguments);

  ASSERT_TRUE(run.finished) << "the program did not end after its window was closed";
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(LogLinesStartingWith("asset_folder="),
            std::vector<std::string>{"asset_folder=\"data\\app_assets\""});
  EXPECT_EQ(LogLinesStartingWith("icu_data_file="),
            std::vector<std::string>{"icu_data_file=\"data\\icudtl.dat\""});
  EXPECT_EQ(LogLinesStartingWith("module_file="),
            std::vector<std::string>{"module_file=\"data\\app.so\""});
  EXPECT_EQ(LogLinesStartingWith("entry_routine="),
            std::vector<std::string>{"entry_routine=\"\""});
  EXPECT_EQ(LogLinesStartingWith("entry_argument"), GetParam().expected);
  EXPECT_EQ(LogLinesStartingWith("registrar "), kRegistrationsInOrder);

  const std::vector<std::string> frames = LogLinesStartingWith("frame ");
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames[0], "frame 1 callback=1 visible_before=0 visible_after=1");
  // The engine is released while the window is destroyed, before the loop is told to end.
  EXPECT_EQ(LogLinesStartingWith("destroy"), std::vector<std::string>{"destroy quit_pending=0"});
  EXPECT_LT(FirstLogLine("offer 0x0002"), FirstLogLine("destroy"));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ProgramRunTest,
    ::testing::Values(
        CommandLineCase{"OnlyTheProgramName", L"", {"entry_argument_count=0"}},
        CommandLineCase{"ThreeArgumentsOneQuotedWithABlank",
                        L" one \"two words\" three",
                        {"entry_argument_count=3", "entry_argument[0]=\"one\"",
                         "entry_argument[1]=\"two words\"", "entry_argument[2]=\"three\""}},
        CommandLineCase{"AnUnpairedSurrogateBecomesAnEmptyArgument",
                        L" first bad\xd800 last",
                        {"entry_argument_count=3", "entry_argument[0]=\"first\"",
                         "entry_argument[1]=\"\"", "entry_argument[2]=\"last\""}},
        CommandLineCase{"ArabicArrivesAsUtf8",
                        L" \u0645\u0631\u062d\u0628\u0627",
                        {"entry_argument_count=1",
                         "entry_argument[0]=\"\\xd9\\x85\\xd8\\xb1\\xd8\\xad\\xd8\\xa8\\xd8\\xa7\""}}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

// ---- the window ------------------------------------------------------------------------------------

struct WindowState {
  int windows = 0;
  std::wstring title;
  RECT outer{};
  RECT client{};
};

struct WindowCase {
  unsigned int dpi;
  RECT expected;  // left, top, right, bottom of the outer frame
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.dpi << " DPI"; }

class ProgramWindowTest : public ProgramTest, public ::testing::WithParamInterface<WindowCase> {};

// Read back from the running program through Win32: the one window of the host's class, with
// the program's title, origin and size scaled by the DPI that the engine reports for the monitor.
TEST_P(ProgramWindowTest, TheWindowHasTheProgramsTitleOriginAndSizeAtTheMonitorDpi) {
  ScopedEnvironment dpi(kEngineDpi, std::to_string(GetParam().dpi));
  WindowState seen;
  RunOptions options;
  options.when_shown = [&seen](DWORD process_id) {
    const std::vector<HWND> windows = HostWindowsOf(process_id);
    seen.windows = static_cast<int>(windows.size());
    if (windows.empty()) {
      return;
    }
    wchar_t title[64] = {};
    ::GetWindowTextW(windows[0], title, 64);
    seen.title = title;
    ::GetWindowRect(windows[0], &seen.outer);
    ::GetClientRect(windows[0], &seen.client);
  };

  const ProgramRun run = RunProgram(L"", options);

  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exit_code, 0u);
  ASSERT_EQ(seen.windows, 1);
  EXPECT_EQ(seen.title, L"brenvaleschool");
  const RECT& expected = GetParam().expected;
  EXPECT_EQ(seen.outer.left, expected.left);
  EXPECT_EQ(seen.outer.top, expected.top);
  EXPECT_EQ(seen.outer.right - seen.outer.left, expected.right - expected.left);
  EXPECT_EQ(seen.outer.bottom - seen.outer.top, expected.bottom - expected.top);
  // The given size is the outer one: the client area is that less the frame and title bar,
  // which the system draws at the real monitor's DPI (the engine's DPI is the test's order).
  RECT frame{0, 0, 0, 0};
  ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  const LONG client_width = expected.right - expected.left - (frame.right - frame.left);
  const LONG client_height = expected.bottom - expected.top - (frame.bottom - frame.top);
  EXPECT_EQ(seen.client.right, client_width);
  EXPECT_EQ(seen.client.bottom, client_height);
  // The engine's view was made for that client area.
  EXPECT_EQ(LogLinesStartingWith("create "),
            std::vector<std::string>{"create width=" + std::to_string(client_width) +
                                     " height=" + std::to_string(client_height)});
}

INSTANTIATE_TEST_SUITE_P(
    Dpi, ProgramWindowTest,
    ::testing::Values(WindowCase{96, {10, 10, 10 + 1280, 10 + 720}},
                      // 12.5 is truncated to 12.
                      WindowCase{120, {12, 12, 12 + 1600, 12 + 900}},
                      WindowCase{144, {15, 15, 15 + 1920, 15 + 1080}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) {
      return "Dpi" + std::to_string(info.param.dpi);
    });

// ---- COM -----------------------------------------------------------------------------------------

struct ComCase {
  const char* name;
  const char* apartment_before_start;  // the test engine's order, or null
  const char* at_engine_creation;
  const char* at_exit;  // null: not looked at
};

void PrintTo(const ComCase& c, std::ostream* os) { *os << c.name; }

class ProgramComTest : public ProgramTest, public ::testing::WithParamInterface<ComCase> {};

// The apartment as the engine finds it when it is made, and what the program leaves of COM on
// its main thread when its entry point has returned.
TEST_P(ProgramComTest, TheMainThreadIsASingleThreadedApartment) {
  ScopedEnvironment close(kEngineCloseWhenShown, "1");
  std::unique_ptr<ScopedEnvironment> before;
  if (GetParam().apartment_before_start != nullptr) {
    before = std::make_unique<ScopedEnvironment>(kEngineComFirst,
                                                 GetParam().apartment_before_start);
  }

  const ProgramRun run = RunProgram(L"");

  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(LogLinesStartingWith("apartment "),
            std::vector<std::string>{GetParam().at_engine_creation});
  if (GetParam().at_exit != nullptr) {
    EXPECT_EQ(LogLinesStartingWith("exit apartment "),
              std::vector<std::string>{GetParam().at_exit});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Apartments, ProgramComTest,
    ::testing::Values(
        // What is left at exit is not looked at: the system's input method window initialises
        // COM on the thread that makes a window and keeps that until the thread ends.
        ComCase{"Entered", nullptr, "apartment main-sta", nullptr},
        // Start-up goes on in the other apartment, and the program does not undo an
        // initialisation that is not its own.
        ComCase{"AThreadAlreadyInTheMultiThreadedApartmentStaysInIt", "mta", "apartment mta",
                "exit apartment mta"}),
    [](const ::testing::TestParamInfo<ComCase>& info) { return info.param.name; });

// ---- consoles -------------------------------------------------------------------------------------

enum class TestConsole { kOwn, kNone };

struct ConsoleCase {
  const char* name;
  TestConsole test_console;  // the console the program is started from
  bool debugged;
  bool redirected_output;      // standard output and error go to a file
  const char* failing_reopen;  // the test engine's order, or null
  bool expect_new_console;
  // The lines that the engine writes (after its token) that reach the console, and those that
  // do not.
  std::vector<std::string> in_console;
  std::vector<std::string> not_in_console;
};

void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }

class ProgramConsoleTest : public ProgramTest, public ::testing::WithParamInterface<ConsoleCase> {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (GetParam().test_console == TestConsole::kOwn) {
      TakeEmptyConsole();
    } else {
      ::FreeConsole();
    }
  }
};

const std::vector<std::string> kStreamLines = {"stdout stream", "stderr stream", "descriptor 1",
                                               "descriptor 2"};

TEST_P(ProgramConsoleTest, WhatTheEngineWritesReachesTheConsoleOfTheStart) {
  const ConsoleCase& c = GetParam();
  // Short enough for every line to fit in one row of the console.
  const std::string token = "brenvale-" + std::to_string(::GetCurrentProcessId());
  ScopedEnvironment close(kEngineCloseWhenShown, "1");
  ScopedEnvironment text(kEngineConsoleText, token);
  std::unique_ptr<ScopedEnvironment> failing;
  if (c.failing_reopen != nullptr) {
    failing = std::make_unique<ScopedEnvironment>(kEngineFailReopen, c.failing_reopen);
  }
  const std::string output_path = log_path_ + ".output";
  HANDLE output = nullptr;
  if (c.redirected_output) {
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    output = ::CreateFileA(output_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(output, INVALID_HANDLE_VALUE);
  }
  RunOptions options;
  options.debugged = c.debugged;
  options.standard_output = output;

  const ProgramRun run = RunProgram(L"", options);
  if (output != nullptr) {
    ::CloseHandle(output);
  }

  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(LogLinesStartingWith("resync_output_streams").size(), c.expect_new_console ? 1u : 0u);
  // The console is set up before anything of the engine is made.
  if (c.expect_new_console) {
    EXPECT_LT(FirstLogLine("resync_output_streams"), FirstLogLine("dpi_query"));
  }
  const bool expect_console = c.test_console == TestConsole::kOwn || c.expect_new_console;
  EXPECT_EQ(LogLinesStartingWith("console "),
            std::vector<std::string>{expect_console ? "console 1" : "console 0"});

  std::ostringstream console;
  for (const std::string& line : run.console_lines) {
    console << "\n  " << line;
  }
  for (const std::string& line : c.in_console) {
    EXPECT_NE(std::find(run.console_lines.begin(), run.console_lines.end(), token + " " + line),
              run.console_lines.end())
        << "\"" << line << "\" is missing from the console:" << console.str();
  }
  for (const std::string& line : c.not_in_console) {
    EXPECT_EQ(std::find(run.console_lines.begin(), run.console_lines.end(), token + " " + line),
              run.console_lines.end())
        << "\"" << line << "\" reached the console";
  }
  if (c.redirected_output) {
    // What went to the console did not go to the file the program was started with.
    std::ifstream file(output_path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    for (const std::string& line : c.in_console) {
      EXPECT_EQ(written.find(token + " " + line), std::string::npos)
          << "\"" << line << "\" went to the file";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ProgramConsoleTest,
    ::testing::Values(
        // Attached, the program writes to its parent's console through the standard handles;
        // the C streams, which started without a console, are not reopened.
        ConsoleCase{"FromAConsoleAttachesToIt", TestConsole::kOwn, false, false, nullptr, false,
                    {"handle"}, kStreamLines},
        ConsoleCase{"DebuggedFromAConsoleAttachesToIt", TestConsole::kOwn, true, false, nullptr,
                    false, {"handle"}, kStreamLines},
        // Wine's C run-time cannot reopen a stream that started without a handle (it reports
        // success all the same), so here the C streams are not looked at; the descriptors
        // reach the new console either way.
        ConsoleCase{"DebuggedWithoutAConsoleOpensOne", TestConsole::kNone, true, false, nullptr,
                    true, {"handle", "descriptor 1", "descriptor 2"}, {}},
        // Output that went to a file goes to the new console instead. The standard handle is
        // not looked at: Wine's AllocConsole keeps handles that are set, Windows replaces them.
        ConsoleCase{"DebuggedWithOutputToAFileOpensOneAndMovesTheStreamsToIt",
                    TestConsole::kNone, true, true, nullptr, true, kStreamLines, {}},
        // A reopen that fails closes the stream; the output reaches the console all the same.
        ConsoleCase{"DebuggedWhenReopeningStdoutFails", TestConsole::kNone, true, true, "stdout",
                    true, kStreamLines, {}},
        ConsoleCase{"DebuggedWhenReopeningStderrFails", TestConsole::kNone, true, true, "stderr",
                    true, kStreamLines, {}},
        ConsoleCase{"DebuggedWhenReopeningBothFails", TestConsole::kNone, true, true, "both",
                    true, kStreamLines, {}},
        ConsoleCase{"WithoutConsoleOrDebuggerHasNone", TestConsole::kNone, false, false, nullptr,
                    false, {}, {}}),
    [](const ::testing::TestParamInfo<ConsoleCase>& info) { return info.param.name; });

// ---- the view cannot be made ----------------------------------------------------------------------

TEST_F(ProgramTest, ExitsWithOneAndShowsNoWindowWhenTheViewCannotBeMade) {
  ScopedEnvironment fail(kEngineFail, "view");
  ScopedEnvironment close(kEngineCloseWhenShown, "1");

  const ProgramRun run = RunProgram(L" one");

  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_EQ(LogLinesStartingWith("created "),
            std::vector<std::string>{"created engine=1 view=0"});
  EXPECT_TRUE(LogLinesStartingWith("frame ").empty());
  // WM_SHOWWINDOW with "shown" is never offered to the view.
  EXPECT_TRUE(LogLinesStartingWith("offer 0x0018 wparam=1").empty());
  EXPECT_TRUE(LogLinesStartingWith("registrar ").empty());
  EXPECT_EQ(LogLinesStartingWith("destroy").size(), 1u);
}

// ---- resources -------------------------------------------------------------------------------------

class ProgramResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = ::LoadLibraryExW(ProgramPath().c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_ != nullptr) {
      ::FreeLibrary(module_);
    }
  }

  std::string Resource(LPCWSTR type, LPCWSTR name) {
    HRSRC found = ::FindResourceW(module_, name, type);
    if (found == nullptr) {
      return std::string();
    }
    HGLOBAL loaded = ::LoadResource(module_, found);
    const char* data = static_cast<const char*>(::LockResource(loaded));
    return std::string(data, ::SizeofResource(module_, found));
  }

  HMODULE module_ = nullptr;
};

#pragma pack(push, 2)
struct IconGroupEntry {
  BYTE width;
  BYTE height;
  BYTE color_count;
  BYTE reserved;
  WORD planes;
  WORD bit_count;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

TEST_F(ProgramResourcesTest, IconGroup101HasFiveSquareImagesOf32Bits) {
  const std::string group = Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(101));
  ASSERT_GE(group.size(), 6u);
  WORD count = 0;
  std::memcpy(&count, group.data() + 4, sizeof(count));
  ASSERT_EQ(group.size(), 6u + count * sizeof(IconGroupEntry));

  std::vector<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    IconGroupEntry entry;
    std::memcpy(&entry, group.data() + 6 + i * sizeof(IconGroupEntry), sizeof(entry));
    EXPECT_EQ(entry.width, entry.height);
    EXPECT_EQ(entry.bit_count, 32);
    EXPECT_FALSE(Resource(RT_ICON, MAKEINTRESOURCEW(entry.id)).empty());
    sizes.push_back(entry.width == 0 ? 256 : entry.width);
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 256}));
}

TEST_F(ProgramResourcesTest, VersionBlockNamesTheProgramAndItsVersion) {
  const std::wstring path = ProgramPath();
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size));
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(1, 0));
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
  EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(1, 0));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  WORD* translation = nullptr;
  UINT translation_size = 0;
  ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &translation_size));
  ASSERT_EQ(translation_size, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 1252);

  const struct {
    const wchar_t* name;
    const wchar_t* value;
  } strings[] = {{L"FileVersion", L"1.0.0+1"},
                 {L"ProductVersion", L"1.0.0+1"},
                 {L"FileDescription", L"brenvaleschool"},
                 {L"InternalName", L"brenvaleschool"},
                 {L"ProductName", L"brenvaleschool"},
                 {L"OriginalFilename", L"brenvaleschool.exe"}};
  for (const auto& entry : strings) {
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904e4\\") + entry.name;
    wchar_t* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value),
                                 &length))
        << "missing " << std::string(query.begin(), query.end());
    EXPECT_STREQ(value, entry.value);
  }
}

TEST_F(ProgramResourcesTest, ManifestRunsAsInvokerPerMonitorAwareOnWindows7To10) {
  const std::string manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
  ASSERT_FALSE(manifest.empty());
  for (const char* expected :
       {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2<",
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",    // Windows 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",    // Windows 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",    // Windows 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {  // Windows 10
    EXPECT_NE(manifest.find(expected), std::string::npos) << expected;
  }
}

}  // namespace
