# Fails when an application module needs a symbol of the engine: a module reaches the engine only
# through the binding handed to its entry routine, so that it also builds as a Windows DLL.
# -DNM=<nm> -DMODULES=<file;file...>
foreach(module ${MODULES})
  execute_process(COMMAND ${NM} -D --undefined-only ${module} OUTPUT_VARIABLE symbols
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${module}")
  endif()
  string(REGEX MATCHALL "[^\n]*[ \t]Engine[A-Za-z]*(@[^\n]*)?\n" found "${symbols}\n")
  if(found)
    message(FATAL_ERROR "${module} needs symbols it must not: ${found}")
  endif()
endforeach()
