# veltrona_write_target_map(<file>): writes, for every target the project
# defines, what the tree checks of tests/groundwork need to know of it, one fact
# a line, tab-separated:
#   target    <name>  <type>  <folder of its CMakeLists.txt>
#   sources   <name>  <its SOURCES, ;-separated, as written>
#   links     <name>  <LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES>
#   includes  <name>  <INCLUDE_DIRECTORIES and INTERFACE_INCLUDE_DIRECTORIES>
# Call it deferred to the end of the top folder (cmake_language(DEFER DIRECTORY
# ${PROJECT_SOURCE_DIR} ...)) so that targets of folders added later count too.
# The file is rewritten only when its text changes.

function(_veltrona_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _veltrona_targets_under(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_veltrona_target_property target property out)
  get_target_property(value ${target} ${property})
  if(NOT value)
    set(value "")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(veltrona_write_target_map file)
  _veltrona_targets_under(${PROJECT_SOURCE_DIR} targets)
  set(text "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY)$")
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    _veltrona_target_property(${target} SOURCES sources)
    _veltrona_target_property(${target} LINK_LIBRARIES links)
    _veltrona_target_property(${target} INTERFACE_LINK_LIBRARIES interface_links)
    _veltrona_target_property(${target} INCLUDE_DIRECTORIES include_dirs)
    _veltrona_target_property(${target} INTERFACE_INCLUDE_DIRECTORIES interface_include_dirs)
    string(APPEND text
      "target\t${target}\t${type}\t${folder}\n"
      "sources\t${target}\t${sources}\n"
      "links\t${target}\t${links};${interface_links}\n"
      "includes\t${target}\t${include_dirs};${interface_include_dirs}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()
