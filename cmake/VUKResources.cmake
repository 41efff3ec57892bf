# The build tree's resource folder, laid out as an installed program's:
# <build>/bin/quorvik finds <build>/share/quorvik exactly as
# <prefix>/bin/quorvik finds <prefix>/share/quorvik, and so do the tests, which
# live in <build>/bin too. The target `vuk_resources` (part of every build)
# fills it with a copy of resources/ (less its READMEs and Python scripts); it is
# installed whole (cmake/VUKInstall.cmake).
#
# Resources made by the build (pictures rendered at build time and the like)
# are written into ${VUK_BUILD_RESOURCE_DIR}, never into resources/, by a
# target that `vuk_resources` depends on:
#
#   add_custom_command(OUTPUT ${VUK_BUILD_RESOURCE_DIR}/samples/a.png ...)
#   add_custom_target(vuk_samples DEPENDS ${VUK_BUILD_RESOURCE_DIR}/samples/a.png)
#   add_dependencies(vuk_resources vuk_samples)
#
# They are then found by the program and the tests of the build tree and
# installed and packaged with the rest; the copy leaves them alone (it only
# ever removes files it copied itself, once their source is gone).
set(VUK_BUILD_RESOURCE_DIR ${CMAKE_BINARY_DIR}/share/quorvik)

file(GLOB_RECURSE vuk_resource_files CONFIGURE_DEPENDS LIST_DIRECTORIES false
  RELATIVE ${VUK_RESOURCE_DIR} ${VUK_RESOURCE_DIR}/*)
list(FILTER vuk_resource_files EXCLUDE REGEX "(^|/)README\\.md$|\\.pyc?$|(^|/)__pycache__/")
list(SORT vuk_resource_files)
foreach(file IN LISTS vuk_resource_files)
  if(file MATCHES "[;\n]")
    message(FATAL_ERROR "resources/${file}: resource file names may hold no semicolon or line break")
  endif()
endforeach()

# The list is rewritten only when it changes, so the copy runs again when a
# resource is added or removed as well as when one changes.
set(vuk_resource_list ${CMAKE_BINARY_DIR}/vuk_resources.list)
list(JOIN vuk_resource_files "\n" vuk_resource_lines)
file(CONFIGURE OUTPUT ${vuk_resource_list} CONTENT "${vuk_resource_lines}\n")

list(TRANSFORM vuk_resource_files PREPEND ${VUK_RESOURCE_DIR}/ OUTPUT_VARIABLE vuk_resource_sources)
set(vuk_resource_record ${CMAKE_BINARY_DIR}/vuk_resources.copied)
add_custom_command(OUTPUT ${vuk_resource_record}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${VUK_RESOURCE_DIR} -DDESTINATION=${VUK_BUILD_RESOURCE_DIR}
    -DLIST=${vuk_resource_list} -DRECORD=${vuk_resource_record}
    -P ${CMAKE_CURRENT_LIST_DIR}/VUKCopyResources.cmake
  DEPENDS ${vuk_resource_list} ${vuk_resource_sources} ${CMAKE_CURRENT_LIST_DIR}/VUKCopyResources.cmake
  COMMENT "Copying resources/ into the build tree's resource folder"
  VERBATIM)
add_custom_target(vuk_resources ALL DEPENDS ${vuk_resource_record})
