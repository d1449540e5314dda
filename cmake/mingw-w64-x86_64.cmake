# Cross-compiles for 64-bit Windows with mingw-w64 (posix threading model, needed for
# std::thread in GoogleTest and the C++ standard library).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw_prefix}-windres)
set(CMAKE_AR ${_mingw_prefix}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_mingw_prefix}-ranlib CACHE FILEPATH "")
set(CMAKE_DLLTOOL ${_mingw_prefix}-dlltool CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${_mingw_prefix}-objdump CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every target of the Windows build warns as the Linux build does; under CI (CI=true) the warnings
# are errors there too.
set(CMAKE_C_FLAGS_INIT "-Wall -Wextra")
set(CMAKE_CXX_FLAGS_INIT "-Wall -Wextra")
if("$ENV{CI}" STREQUAL "true")
  string(APPEND CMAKE_C_FLAGS_INIT " -Werror")
  string(APPEND CMAKE_CXX_FLAGS_INIT " -Werror")
endif()
