/*
 * Gives each gtest case its own engine log file and clears any engine orders left by the previous
 * test. It reads that log back so tests can assert on its lines and on their order, and it drains
 * the thread's message queue. TearDown pumps whatever is still queued and then discards any
 * pending WM_QUIT, so one test's quit request cannot end the next test's message loop.
 */
#include "test_support.h"

#include <fstream>

namespace {

// Lists every order except kEngineLog, which SetUp sets instead of clearing. A name added to
// engine_orders.h must also be added here, or a value set by one test carries into the next.
const char* const kEngineOrders[] = {kEngineFail,          kEngineDpi,         kEngineHandle,
                                     kEngineFrameOnCreate, kEngineCloseWhenShown,
                                     kEngineShownEvent,    kEngineConsoleText, kEngineComFirst,
                                     kEngineFailReopen};

}  // namespace

ScopedEnvironment::ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
  ::SetEnvironmentVariableA(name, value.c_str());
}

ScopedEnvironment::~ScopedEnvironment() {
  ::SetEnvironmentVariableA(name_.c_str(), nullptr);
}

void TestEngineFixture::SetUp() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Characters not allowed in file names become '_'. For example, suite "A/B" and test "c/0" join
  // to "A/B.c/0", which gives the file "A_B.c_0.log".
  for (char& c : name) {
    if (c == '/' || c == '\\' || c == ':') {
      c = '_';
    }
  }
  char directory[MAX_PATH];
  ::GetCurrentDirectoryA(MAX_PATH, directory);
  // The old log is deleted because the engine opens the file with OPEN_ALWAYS and appends to it,
  // so a rerun would otherwise read the earlier run's lines.
  log_path_ = std::string(directory) + "\\" + name + ".log";
  ::DeleteFileA(log_path_.c_str());
  for (const char* order : kEngineOrders) {
    ::SetEnvironmentVariableA(order, nullptr);
  }
  ::SetEnvironmentVariableA(kEngineLog, log_path_.c_str());
}

void TestEngineFixture::TearDown() {
  PumpMessages();
  MSG quit;
  // Removes the WM_QUIT that PumpMessages may have posted again, leaving the queue clean for the
  // next test.
  while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  ::SetEnvironmentVariableA(kEngineLog, nullptr);
}

std::vector<std::string> TestEngineFixture::LogLines() const {
  std::vector<std::string> lines;
  // The file is reopened on each call, so lines the engine appended since the last call are
  // included. A log that does not exist yields no lines.
  std::ifstream file(log_path_, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> TestEngineFixture::LogLinesStartingWith(const std::string& prefix) const {
  std::vector<std::string> matching;
  for (const std::string& line : LogLines()) {
    // rfind starting at position 0 can only match at the start of the line, so this is a prefix
    // test.
    if (line.rfind(prefix, 0) == 0) {
      matching.push_back(line);
    }
  }
  return matching;
}

std::optional<size_t> TestEngineFixture::FirstLogLine(const std::string& prefix) const {
  const std::vector<std::string> lines = LogLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(prefix, 0) == 0) {
      // The result is an index into LogLines(), so comparing two results shows which call the
      // engine logged first.
      return i;
    }
  }
  return std::nullopt;
}

void PumpMessages() {
  MSG message;
  // Bounded, so that a window that keeps posting cannot hang a test.
  for (int i = 0; i < 10000 && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (message.message == WM_QUIT) {
      // Left for the test to look at.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}
