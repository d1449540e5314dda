# The eight native plugins, in the order the hosts register them, each with how the program binds
# it: STATIC (linked into the program, which exports its entry) or SHARED (a library beside it).
# Both hosts (host/linux and the separate project host/windows), their registrants and the
# plugin tests follow from this one list.
set(BRENVALE_PLUGINS
  DocumentDatabasePlugin:STATIC
  WebPageWindowPlugin:SHARED
  CoreAppPlugin:STATIC
  VideoLibrariesPlugin:SHARED
  VideoOutputPlugin:SHARED
  PermissionsPlugin:SHARED
  DisplayBrightnessPlugin:SHARED
  LinkOpenerPlugin:SHARED)

set(BRENVALE_PLUGINS_DIR ${CMAKE_CURRENT_LIST_DIR}/../plugins)
cmake_path(NORMAL_PATH BRENVALE_PLUGINS_DIR)

# DocumentDatabasePlugin -> document_database_plugin
function(brenvale_plugin_target out registration_name)
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" _snake ${registration_name})
  string(TOLOWER ${_snake} _snake)
  set(${out} ${_snake} PARENT_SCOPE)
endfunction()

# One plugin library from plugins/<name>/<name>.cpp and .h; its entry is exported when
# <NAME>_BUILDING. interface: the target with the engine's headers (and nlohmann::json);
# ARGN: further libraries it needs (system libraries on Windows).
function(brenvale_plugin name kind interface)
  set(_dir ${BRENVALE_PLUGINS_DIR}/${name})
  if(NOT EXISTS ${_dir}/${name}.cpp)
    message(FATAL_ERROR "plugin source ${_dir}/${name}.cpp is missing")
  endif()
  add_library(${name} ${kind} ${_dir}/${name}.cpp ${_dir}/${name}.h)
  string(TOUPPER ${name} _macro)
  target_compile_definitions(${name} PRIVATE ${_macro}_BUILDING)
  target_include_directories(${name} PUBLIC ${BRENVALE_PLUGINS_DIR})
  target_link_libraries(${name} PUBLIC ${interface} PRIVATE engine ${ARGN})
  if(WIN32)
    set_target_properties(${name} PROPERTIES PREFIX "")
  else()
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    if(kind STREQUAL "SHARED")
      install(TARGETS ${name} LIBRARY DESTINATION bin COMPONENT runner RUNTIME DESTINATION bin COMPONENT runner)
    endif()
  endif()
endfunction()

# Makes every plugin of the list and the INTERFACE target brenvale_plugins: linking it brings
# all eight and "brenvale_plugin_list.h", which includes every plugin's header and defines
# BRENVALE_FOR_EACH_PLUGIN(X), calling X with each registration name in order. Sets, in the
# caller's scope, BRENVALE_PLUGIN_TARGETS (all, in order), BRENVALE_LINKED_PLUGIN_TARGETS,
# BRENVALE_OUTSIDE_PLUGIN_TARGETS and BRENVALE_PLUGIN_EXPORTS_DEF, a module definition file that
# exports the linked plugins' entries from the program.
function(brenvale_add_plugins interface)
  set(_all)
  set(_linked)
  set(_outside)
  set(_includes)
  set(_each)
  set(_exports)
  foreach(entry ${BRENVALE_PLUGINS})
    string(REPLACE ":" ";" _parts ${entry})
    list(GET _parts 0 _registration)
    list(GET _parts 1 _kind)
    brenvale_plugin_target(_name ${_registration})
    brenvale_plugin(${_name} ${_kind} ${interface} ${ARGN})
    list(APPEND _all ${_name})
    if(_kind STREQUAL "STATIC")
      list(APPEND _linked ${_name})
      string(APPEND _exports "    ${_registration}RegisterWithRegistrar\n")
    else()
      list(APPEND _outside ${_name})
    endif()
    string(APPEND _includes "#include \"${_name}/${_name}.h\"\n")
    string(APPEND _each " X(${_registration})")
  endforeach()
  set(_folder ${CMAKE_BINARY_DIR}/generated/plugins)
  file(CONFIGURE OUTPUT ${_folder}/brenvale_plugin_list.h CONTENT
"// Made by CMake from the plugin list in cmake/Plugins.cmake.
#pragma once

${_includes}
#define BRENVALE_FOR_EACH_PLUGIN(X)${_each}
" @ONLY)
  file(CONFIGURE OUTPUT ${_folder}/plugin_exports.def CONTENT
"; Made by CMake from the plugin list: the entries of the plugins linked into the program.
EXPORTS
${_exports}" @ONLY)
  add_library(brenvale_plugins INTERFACE)
  target_include_directories(brenvale_plugins INTERFACE ${_folder})
  target_link_libraries(brenvale_plugins INTERFACE ${_all})
  set(BRENVALE_PLUGIN_TARGETS ${_all} PARENT_SCOPE)
  set(BRENVALE_LINKED_PLUGIN_TARGETS ${_linked} PARENT_SCOPE)
  set(BRENVALE_OUTSIDE_PLUGIN_TARGETS ${_outside} PARENT_SCOPE)
  set(BRENVALE_PLUGIN_EXPORTS_DEF ${_folder}/plugin_exports.def PARENT_SCOPE)
endfunction()
