#include "utils.h"

#include <windows.h>
#include <shellapi.h>

#include <io.h>
#include <stdio.h>

#include <iostream>

#include <engine/engine.h>

void OpenDebugConsole() {
  if (!::AllocConsole()) {
    return;
  }
  FILE* unused;
  if (freopen_s(&unused, "CONOUT$", "w", stdout)) {
    _dup2(_fileno(stdout), 1);
  }
  if (freopen_s(&unused, "CONOUT$", "w", stderr)) {
    // Error output then goes where standard output goes.
    _dup2(_fileno(stdout), 2);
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
