// Starts the built brenvaleschool.exe (beside this test) against the test engine.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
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

struct ProgramRun {
  bool finished = false;
  DWORD exit_code = 0;
};

enum class Console { kInherited, kNone };

// Runs the program with `arguments` after its quoted name and waits for it to end; as its
// debugger when `debugged`, and without the test's console for Console::kNone.
ProgramRun RunProgram(const std::wstring& arguments, bool debugged = false,
                      Console console = Console::kInherited) {
  const std::wstring program = ProgramPath();
  std::wstring command_line = L"\"" + program + L"\"" + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  ProgramRun run;
  DWORD flags = 0;
  if (debugged) {
    flags |= DEBUG_ONLY_THIS_PROCESS;
  }
  if (console == Console::kNone) {
    flags |= DETACHED_PROCESS;
  }
  if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, flags,
                        nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "cannot start the program, error " << ::GetLastError();
    return run;
  }
  if (debugged) {
    // A debugger that lets everything pass until the process ends.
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
      }
      ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
      if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) {
        break;
      }
    }
  }
  if (::WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
    run.finished = true;
    ::GetExitCodeProcess(process.hProcess, &run.exit_code);
  } else {
    ::TerminateProcess(process.hProcess, 99);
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

// ---- consoles -------------------------------------------------------------------------------------

struct ConsoleCase {
  const char* name;
  bool debugged;
  Console console;
  bool expect_new_console;
};

void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }

class ProgramConsoleTest : public ProgramTest, public ::testing::WithParamInterface<ConsoleCase> {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The console a program started from a console window finds.
    if (::GetConsoleWindow() == nullptr && !::AttachConsole(ATTACH_PARENT_PROCESS)) {
      ::AllocConsole();
    }
  }
};

// A console is opened only under a debugger and only when there is none to attach to; the
// engine's own output streams follow the new one.
TEST_P(ProgramConsoleTest, OpensAConsoleOnlyWhenDebuggedWithoutOne) {
  ScopedEnvironment close(kEngineCloseWhenShown, "1");

  const ProgramRun run = RunProgram(L"", GetParam().debugged, GetParam().console);

  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(LogLinesStartingWith("resync_output_streams").size(),
            GetParam().expect_new_console ? 1u : 0u);
  // The console is set up before anything of the engine is made.
  if (GetParam().expect_new_console) {
    EXPECT_LT(FirstLogLine("resync_output_streams"), FirstLogLine("dpi_query"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ProgramConsoleTest,
    ::testing::Values(
        ConsoleCase{"FromAConsoleAttachesToIt", false, Console::kInherited, false},
        ConsoleCase{"DebuggedFromAConsoleAttachesToIt", true, Console::kInherited, false},
        ConsoleCase{"DebuggedWithoutAConsoleOpensOne", true, Console::kNone, true},
        ConsoleCase{"WithoutConsoleOrDebuggerHasNone", false, Console::kNone, false}),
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
