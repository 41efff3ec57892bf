# What `cmake --install` puts under its prefix, and the Debian package made of it:
#
#   bin/quorvik                  the program; RUNPATH $ORIGIN/../lib/quorvik
#   lib/quorvik/lib*.so          its shared libraries (private: no other program
#                                links them); RUNPATH $ORIGIN
#   share/quorvik/               its resource folder (the build tree's, whole)
#   share/applications/, share/metainfo/, share/icons/hicolor/
#                                what the desktop sees of it (desktop/)
#
# Every path the program uses is relative to itself, so an installed tree can
# be moved. The layout is fixed: VUKBundle looks for ../share/quorvik beside
# the program.
set(VUK_INSTALL_LIBDIR lib/quorvik)

if(TARGET quorvik)
  vuk_project_libraries(quorvik SHARED_LIBRARY vuk_installed_libraries)
  set_target_properties(quorvik PROPERTIES INSTALL_RPATH "$ORIGIN/../${VUK_INSTALL_LIBDIR}")
  set_target_properties(${vuk_installed_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS quorvik RUNTIME DESTINATION bin)
  install(TARGETS ${vuk_installed_libraries} LIBRARY DESTINATION ${VUK_INSTALL_LIBDIR} NAMELINK_SKIP)
  install(DIRECTORY ${VUK_BUILD_RESOURCE_DIR}/ DESTINATION share/quorvik)
  add_subdirectory(${CMAKE_SOURCE_DIR}/desktop ${CMAKE_BINARY_DIR}/desktop)
  include(${CMAKE_CURRENT_LIST_DIR}/VUKPackage.cmake)
endif()
