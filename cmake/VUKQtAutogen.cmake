# Qt's code generators only for the targets that need them. CMAKE_AUTOMOC,
# AUTOUIC and AUTORCC are on for the whole tree, and each target they are on
# for gets a step of its own that asks the compiler for its predefined macros
# and reads every source and header, in every build tree, before any of the
# target's sources compile. Most targets (every test, benchmark and fuzz
# target) declare no class moc must see, include no form and list no
# resource file: theirs are turned off.
#
# A target keeps moc when one of its sources, or the header beside a source
# (which moc reads too), declares a Q_OBJECT, Q_GADGET, Q_NAMESPACE or
# Q_PLUGIN_METADATA or includes a moc output; uic when a source includes a
# "ui_" header or the target lists a form; rcc when it lists a resource
# file. A source that does not exist yet (generated while building) keeps
# all three.

set(_VUK_MOC_PATTERN "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#[ \t]*include[ \t]*[\"<](moc_[^\">]*|[^\">]*\\.moc)[\">]")
set(_VUK_UIC_PATTERN "#[ \t]*include[ \t]*[\"<]ui_[^\">]*[\">]")

# Sets moc, uic and rcc in the caller to whether `target` needs them.
function(_vuk_qt_generators_needed target)
  set(moc FALSE)
  set(uic FALSE)
  set(rcc FALSE)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      set(moc TRUE)
      set(uic TRUE)
      set(rcc TRUE)
      break()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
    if(path MATCHES "\\.ui$")
      set(uic TRUE)
      continue()
    elseif(path MATCHES "\\.qrc$")
      set(rcc TRUE)
      continue()
    elseif(NOT path MATCHES "\\.(c|cc|cpp|cxx|h|hh|hpp|hxx)$")
      continue()
    endif()
    if(NOT EXISTS ${path})
      set(moc TRUE)
      set(uic TRUE)
      set(rcc TRUE)
      break()
    endif()
    set(files ${path})
    cmake_path(REMOVE_EXTENSION path LAST_ONLY OUTPUT_VARIABLE stem)
    foreach(extension .h .hh .hpp .hxx)
      if(NOT path STREQUAL "${stem}${extension}" AND EXISTS "${stem}${extension}")
        list(APPEND files "${stem}${extension}")
      endif()
    endforeach()
    foreach(file IN LISTS files)
      # One read per file: the lines either generator looks for.
      file(STRINGS ${file} lines REGEX "${_VUK_MOC_PATTERN}|${_VUK_UIC_PATTERN}")
      foreach(line IN LISTS lines)
        if(line MATCHES "${_VUK_MOC_PATTERN}")
          set(moc TRUE)
        elseif(line MATCHES "${_VUK_UIC_PATTERN}")
          set(uic TRUE)
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(moc ${moc} PARENT_SCOPE)
  set(uic ${uic} PARENT_SCOPE)
  set(rcc ${rcc} PARENT_SCOPE)
endfunction()

# Turns each generator off for every target of the tree that does not need
# it; called once, after every target is declared.
function(vuk_qt_generators_where_needed)
  vuk_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    _vuk_qt_generators_needed(${target})
    foreach(generator moc uic rcc)
      string(TOUPPER ${generator} name)
      get_target_property(on ${target} AUTO${name})
      if(on AND NOT ${generator})
        set_property(TARGET ${target} PROPERTY AUTO${name} OFF)
      endif()
    endforeach()
  endforeach()
endfunction()
