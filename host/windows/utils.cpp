#include "utils.h"

#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include <iostream>

#include <engine/engine.h>

namespace {

// A reopen that hands back no stream failed too, whatever its result says.
bool ReopenOnConsole(FILE* stream) {
  FILE* reopened = nullptr;
  return freopen_s(&reopened, "CONOUT$", "w", stream) == 0 && reopened != nullptr;
}

// The fallback after a failed reopen. The failure has closed `stream` (or it never had a
// descriptor), so the stream has none left to duplicate: `descriptor` is made a duplicate of a
// descriptor of the console's own, and the stream, when the run-time lets it be opened again,
// writes to that console as well.
void DuplicateConsoleOnto(FILE* stream, int descriptor) {
  FILE* reopened = nullptr;
  const bool stream_open =
      freopen_s(&reopened, "NUL", "w", stream) == 0 && reopened != nullptr && _fileno(stream) >= 0;
  HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                 nullptr);
  if (console == INVALID_HANDLE_VALUE) {
    return;
  }
  const int console_descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_TEXT);
  if (console_descriptor < 0) {
    ::CloseHandle(console);
    return;
  }
  if (stream_open) {
    _dup2(console_descriptor, _fileno(stream));
  }
  if (console_descriptor != descriptor) {
    _dup2(console_descriptor, descriptor);
    _close(console_descriptor);
  }
}

}  // namespace

void OpenDebugConsole() {
  if (!::AllocConsole()) {
    return;
  }
  if (!ReopenOnConsole(stdout)) {
    DuplicateConsoleOnto(stdout, 1);
  }
  if (!ReopenOnConsole(stderr)) {
    // Error output then goes where standard output goes: to the console.
    DuplicateConsoleOnto(stderr, 2);
  }
  std::ios::sync_with_stdio(true);
  EngineResyncOutputStreams();
}

std::vector<std::string> CommandLineArgumentsUtf8() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argv == nullptr) {
    return {};
  }
  std::vector<std::string> arguments;
  // The program name is not an argument of the application.
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(Utf16ToUtf8OrEmpty(argv[i]));
  }
  ::LocalFree(argv);
  return arguments;
}

std::string Utf16ToUtf8OrEmpty(const wchar_t* text) {
  if (text == nullptr) {
    return std::string();
  }
  const int size_with_terminator =
      ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
  // Zero also comes back for text that is not valid UTF-16 (an unpaired surrogate).
  const int target_length = size_with_terminator - 1;
  std::string result;
  if (target_length <= 0 || static_cast<size_t>(target_length) > result.max_size()) {
    return std::string();
  }
  result.resize(static_cast<size_t>(target_length));
  const int converted = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text,
                                              static_cast<int>(wcslen(text)), result.data(),
                                              target_length, nullptr, nullptr);
  if (converted == 0) {
    return std::string();
  }
  return result;
}
