#pragma once

#include <string>
#include <vector>

// What the engine is made from: the asset folder, the ICU data file and the application module
// inside one project folder, the entry routine (empty: the module's "main") and its arguments.
class EngineProject {
 public:
  // The paths are `folder` + "\" + the fixed names, kept as given (relative stays relative).
  explicit EngineProject(const std::wstring& folder);

  void set_entry_arguments(std::vector<std::string> arguments) {
    entry_arguments = std::move(arguments);
  }

  std::wstring asset_folder;
  std::wstring icu_data_file;
  std::wstring module_file;
  std::string entry_routine;
  std::vector<std::string> entry_arguments;
};
