#pragma once

#include <string>
#include <vector>

// Opens a new console for the process and points stdout and stderr at it.
void OpenDebugConsole();

// The process's command-line arguments without the program name, as UTF-8. An argument that
// cannot be converted is an empty string, so the others keep their positions.
std::vector<std::string> CommandLineArgumentsUtf8();

// UTF-8 form of a null-terminated UTF-16 text; empty for null, empty or invalid text.
std::string Utf16ToUtf8OrEmpty(const wchar_t* text);
