# vuk_generate_adb_types(<sources_var>
#     SOURCE_ROOT <dir> OUTPUT_ROOT <dir>
#     DESCRIPTORS <file.adbtypes...> [REFERENCES <file.adbtypes...>])
#
# Generates the exported adb_<Type>_<operation> functions of every message
# type described in DESCRIPTORS (see tools/generate_adb_types.py), one header
# and source per type, under OUTPUT_ROOT in the folders the descriptor files
# have under SOURCE_ROOT. Types of REFERENCES may be named but are generated
# elsewhere. <sources_var> receives the generated files. Adding a type to a
# descriptor file re-runs the configuration, which learns the new file names.
set(VUK_ADB_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/generate_adb_types.py)

function(vuk_generate_adb_types sources_var)
  cmake_parse_arguments(ARG "" "SOURCE_ROOT;OUTPUT_ROOT" "DESCRIPTORS;REFERENCES" ${ARGN})
  set(arguments --source-root ${ARG_SOURCE_ROOT} --output-root ${ARG_OUTPUT_ROOT})
  foreach(reference ${ARG_REFERENCES})
    list(APPEND arguments --reference ${reference})
  endforeach()

  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${VUK_ADB_GENERATOR} ${arguments} --list-outputs ${ARG_DESCRIPTORS}
    OUTPUT_VARIABLE outputs
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The message type descriptors cannot be read:\n${errors}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${VUK_ADB_GENERATOR} ${ARG_DESCRIPTORS} ${ARG_REFERENCES})

  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${Python3_EXECUTABLE} ${VUK_ADB_GENERATOR} ${arguments} ${ARG_DESCRIPTORS}
    DEPENDS ${VUK_ADB_GENERATOR} ${ARG_DESCRIPTORS} ${ARG_REFERENCES}
    COMMENT "Generating message types from ${ARG_DESCRIPTORS}"
    VERBATIM)
  set(${sources_var} ${outputs} PARENT_SCOPE)
endfunction()
