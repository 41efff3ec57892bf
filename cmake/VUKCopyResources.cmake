# cmake -DSOURCE=<resources> -DDESTINATION=<folder> -DLIST=<file> -DRECORD=<file> -P VUKCopyResources.cmake
#
# Copies the files named in LIST (paths relative to SOURCE, one a line) into
# DESTINATION, rewriting only those that differ. Files named in RECORD (the
# list of the previous copy) but no longer in LIST are removed, so a resource
# deleted from the sources does not live on in the build tree or an install;
# anything else in DESTINATION (resources the build makes) is left alone.
# RECORD is written last, as the stamp of a finished copy.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${LIST} files)
set(previous)
if(EXISTS ${RECORD})
  file(STRINGS ${RECORD} previous)
endif()
foreach(file IN LISTS previous)
  if(NOT file IN_LIST files)
    file(REMOVE ${DESTINATION}/${file})
  endif()
endforeach()
foreach(file IN LISTS files)
  get_filename_component(folder ${DESTINATION}/${file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${SOURCE}/${file} ${DESTINATION}/${file} ONLY_IF_DIFFERENT)
endforeach()
list(JOIN files "\n" lines)
file(WRITE ${RECORD} "${lines}\n")
