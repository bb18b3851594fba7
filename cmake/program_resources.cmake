# Version information and an application manifest for every program and
# tool. The numbers come from project(VERSION) and reach windres as defines;
# the texts are written into a small generated resource script per program.
#
# add_program_resources(TARGET PRODUCT text DESCRIPTION text LEVEL level)
# LEVEL is the manifest's requestedExecutionLevel: asInvoker or
# highestAvailable.
function(add_program_resources target)
  cmake_parse_arguments(R "" "PRODUCT;DESCRIPTION;LEVEL" "" ${ARGN})
  set(RESOURCE_TARGET ${target})
  set(RESOURCE_PRODUCT "${R_PRODUCT}")
  set(RESOURCE_DESCRIPTION "${R_DESCRIPTION}")
  set(RESOURCE_LEVEL ${R_LEVEL})
  set(dir ${CMAKE_BINARY_DIR}/program_resources)
  set(RESOURCE_MANIFEST ${dir}/${target}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/program.manifest.in ${RESOURCE_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/program_resources.rc.in ${dir}/${target}.rc @ONLY)
  set_property(SOURCE ${dir}/${target}.rc TARGET_DIRECTORY ${target}
    APPEND PROPERTY OBJECT_DEPENDS ${RESOURCE_MANIFEST})
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
  target_compile_definitions(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:RC>:VERSION_MAJOR=${PROJECT_VERSION_MAJOR}>
    $<$<COMPILE_LANGUAGE:RC>:VERSION_MINOR=${PROJECT_VERSION_MINOR}>
    $<$<COMPILE_LANGUAGE:RC>:VERSION_PATCH=${PROJECT_VERSION_PATCH}>)
endfunction()

# The uninstaller changes HKLM's use counts, system-folder backups and the
# pending-deletion list, which take an administrator; highestAvailable asks
# for that where the user can give it, and a limited user still runs it and
# meets the run's own privilege check. The product name stays neutral: the
# uninstall record names the product. The setup program writes the same
# places (HKLM, the system folder, use counts) and asks the same way: a
# limited user may still run it, gets the Uninstall entry in HKCU and a
# clear failure, everything undone, where HKLM or the system folder refuse.
# Everything else runs as its caller.
set(program_resources
  "uninstaller|Mod Uninstaller|Removes a game modification installed with it|highestAvailable"
  "launcher|Veltra Mod|Veltra mod splash launcher|asInvoker"
  "setupbuilder|Veltra Mod tools|Makes setup programs from a setup script and its files|asInvoker"
  "recordtool|Veltra Mod tools|Writes and shows uninstall records|asInvoker"
  "uninstallplan|Veltra Mod tools|Shows what an uninstall would do, changing nothing|asInvoker"
  "setup|Mod Setup|Installs a game modification and writes its uninstaller|highestAvailable")
foreach(entry ${program_resources})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 target)
  list(GET fields 1 product)
  list(GET fields 2 description)
  list(GET fields 3 level)
  if(TARGET ${target})
    add_program_resources(${target} PRODUCT "${product}" DESCRIPTION "${description}" LEVEL ${level})
  endif()
endforeach()
