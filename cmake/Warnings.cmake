# Every target of this tree compiles with -Wall -Wextra. CI (CI=true in the environment) turns
# the warnings into errors; so does -DBRENVALE_WARNINGS_AS_ERRORS=ON anywhere.
if("$ENV{CI}" STREQUAL "true")
  set(_brenvale_werror_default ON)
else()
  set(_brenvale_werror_default OFF)
endif()
option(BRENVALE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" ${_brenvale_werror_default})
add_compile_options(-Wall -Wextra)
if(BRENVALE_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
  message(STATUS "Compiler warnings are errors")
endif()
