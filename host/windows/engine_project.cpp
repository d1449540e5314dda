/*
 * Joins the folder and the fixed names with a backslash into the three project paths.
 */
#include "engine_project.h"

#include <engine/engine.h>

EngineProject::EngineProject(const std::wstring& folder)
    : asset_folder(folder + L"\\" L"" ENGINE_ASSET_FOLDER_NAME),
      icu_data_file(folder + L"\\icudtl.dat"),
      module_file(folder + L"\\app.so") {}
