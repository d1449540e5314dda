#include <windows.h>

#include <objbase.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine_project.h"
#include "engine_window.h"
#include "utils.h"

int APIENTRY wWinMain(_In_ HINSTANCE instance, _In_opt_ HINSTANCE prev_instance,
                      _In_ wchar_t* command_line, _In_ int show_command) {
  // The command line is read again from the process, and the window is shown normally once
  // the engine has drawn.
  (void)instance;
  (void)prev_instance;
  (void)command_line;
  (void)show_command;

  // A console for output when started from one, or under a debugger.
  if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::IsDebuggerPresent()) {
    OpenDebugConsole();
  }

  // For plugins that use COM; a thread already in another apartment carries on, and then has
  // no initialisation of ours to undo.
  const HRESULT com_initialised = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  EngineProject project(L"data");
  std::vector<std::string> command_line_arguments = CommandLineArgumentsUtf8();
  project.set_entry_arguments(std::move(command_line_arguments));

  EngineWindow window(project);
  const Win32Window::Point origin(10, 10);
  const Win32Window::Size size(1280, 720);
  if (!window.CreateHostWindow(L"brenvaleschool", origin, size)) {
    return EXIT_FAILURE;
  }
  window.SetQuitWhenClosed(true);

  MSG message;
  // GetMessageW gives -1 on an error; that ends the loop too instead of spinning.
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }

  if (SUCCEEDED(com_initialised)) {
    ::CoUninitialize();
  }
  return EXIT_SUCCESS;
}
