# vuk_generate_schema_names(<target> SCHEMA <file.plist> NAMESPACE <name>)
#
# Generates <name>.h from a schema property list (tools/schema/
# generate_schema_names.py): per table, one function per column returning its
# mapping name and, under Navigations, one per navigation. <target> compiles
# against it and hands its folder on to the targets that link it, so a record
# class that names a column the schema lacks fails to build.
set(VUK_SCHEMA_NAMES_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/schema/generate_schema_names.py)

function(vuk_generate_schema_names target)
  cmake_parse_arguments(ARG "" "SCHEMA;NAMESPACE" "" ${ARGN})
  if(NOT ARG_SCHEMA OR NOT ARG_NAMESPACE)
    message(FATAL_ERROR "vuk_generate_schema_names(${target}): SCHEMA and NAMESPACE are required")
  endif()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/schema-names)
  set(header ${folder}/${ARG_NAMESPACE}.h)
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${Python3_EXECUTABLE} ${VUK_SCHEMA_NAMES_GENERATOR}
      --schema ${ARG_SCHEMA} --namespace ${ARG_NAMESPACE} --output ${header}
    DEPENDS ${VUK_SCHEMA_NAMES_GENERATOR} ${ARG_SCHEMA}
    COMMENT "Generating the column names of ${ARG_SCHEMA}"
    VERBATIM)
  target_sources(${target} PRIVATE ${header})
  target_include_directories(${target} PUBLIC ${folder})
endfunction()
