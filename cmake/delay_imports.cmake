# Delay-loaded system libraries for a program: the DLL is loaded on the
# first call into it instead of at the start. A silent uninstallation never
# shows a window, and under Wine loading user32, gdi32, ole32 and version at
# the start costs about as much as removing 250 files. It also lets the
# program restrict the library search before any of them is loaded, and
# load each from the system folder by its full path (the delay-load hook in
# uninstaller/core/system_libraries.cpp): the loader resolves the start-up
# imports by name before the program's first instruction, the program's own
# folder first. Only kernel32 and msvcrt are left as start-up imports; both
# are on the system's known-libraries list and never come from that folder.
#
#   target_delay_load(TARGET dll...)
#
# For each dll a delay import library is made from MinGW-w64's import
# library (every function it exports) under the same name in a folder that
# the target's link searches first, so every -l<dll> of that link takes it.
# A delay import library serves only direct calls: code compiled with the
# dll's functions declared dllimport would call through an empty slot. The
# program code is therefore compiled with _USER32_, _GDI32_, _OLE32_,
# _ADVAPI32_ and _SHELL32_ (see program_flags), which declare those
# functions without dllimport; version's functions never carry it.
#
# In script mode (cmake -P) this file writes one library:
#   -DIMPORT_LIB=... -DDLL=user32 -DOUTPUT=.../libuser32.a -DNM=... -DDLLTOOL=...

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND ${NM} ${IMPORT_LIB} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot list ${IMPORT_LIB}")
  endif()
  # "00000000 T _MessageBoxA@16" gives the export MessageBoxA@16.
  string(REGEX MATCHALL "[0-9a-f]+ T _[A-Za-z0-9_]+@[0-9]+" exports "${symbols}")
  set(def "LIBRARY ${DLL}.dll\nEXPORTS\n")
  set(seen "")
  foreach(line ${exports})
    string(REGEX REPLACE "^[0-9a-f]+ T _" "" name "${line}")
    list(FIND seen "${name}" known)
    if(known EQUAL -1)
      list(APPEND seen "${name}")
      string(APPEND def "${name}\n")
    endif()
  endforeach()
  file(WRITE ${OUTPUT}.def "${def}")
  # -k: the DLL exports the names without their @N.
  execute_process(COMMAND ${DLLTOOL} -k -d ${OUTPUT}.def -y ${OUTPUT} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dlltool could not make ${OUTPUT}")
  endif()
  return()
endif()

find_program(DELAY_NM NAMES ${CMAKE_NM} i686-w64-mingw32-nm REQUIRED)
find_program(DELAY_DLLTOOL NAMES ${CMAKE_DLLTOOL} i686-w64-mingw32-dlltool REQUIRED)
set(DELAY_IMPORTS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(target_delay_load target)
  set(dir ${CMAKE_BINARY_DIR}/delay_imports/${target})
  set(outputs "")
  foreach(dll ${ARGN})
    find_library(import_lib_${dll} NAMES ${dll} REQUIRED)
    set(output ${dir}/lib${dll}.a)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${CMAKE_COMMAND} -DIMPORT_LIB=${import_lib_${dll}} -DDLL=${dll} -DOUTPUT=${output}
              -DNM=${DELAY_NM} -DDLLTOOL=${DELAY_DLLTOOL} -P ${DELAY_IMPORTS_SCRIPT}
      DEPENDS ${import_lib_${dll}} ${DELAY_IMPORTS_SCRIPT}
      COMMENT "Delay import library for ${dll}.dll")
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target}_delay_imports DEPENDS ${outputs})
  add_dependencies(${target} ${target}_delay_imports)
  target_link_directories(${target} BEFORE PRIVATE ${dir})
  target_link_libraries(${target} PRIVATE delayimp)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${outputs})
endfunction()
