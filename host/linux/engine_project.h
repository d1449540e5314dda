// What the runner hands the engine: the project folder's three paths, the entry routine and its
// arguments. The paths stay relative; the engine resolves them against the program's folder.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"

class EngineProject {
public:
  explicit EngineProject(const std::string& folder)
      : asset_folder(folder + "/" ENGINE_ASSET_FOLDER_NAME),
        // Qt brings the system's ICU; the engine ignores this file, it is named for parity with
        // the Windows host only.
        icu_data_file(folder + "/icudtl.dat"),
        module_file(folder + "/app.so") {}

  void setArguments(std::vector<std::string> arguments) {
    entry_arguments = std::move(arguments);
  }

  // Valid while this project lives and is not changed.
  EngineProjectDesc desc() {
    argument_pointers.clear();
    for (const std::string& argument : entry_arguments) argument_pointers.push_back(argument.c_str());
    return EngineProjectDesc{asset_folder.c_str(),   icu_data_file.c_str(),
                             module_file.c_str(),    entry_routine.c_str(),
                             argument_pointers.data(), argument_pointers.size()};
  }

  std::string asset_folder;
  std::string icu_data_file;
  std::string module_file;
  std::string entry_routine;  // empty: the module's default, "main"
  std::vector<std::string> entry_arguments;

private:
  std::vector<const char*> argument_pointers;
};
