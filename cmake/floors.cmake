# The fan's own code stands in floors; each floor is one folder and one
# static library that links only the floors below it. Before a floor's
# sources compile, cmake/check_includes.cmake reads their includes and fails
# the build on one that reaches a floor above, a backend or a toolkit.
#
#   brizel_floor(<target> <folder> [ROOT <dir>] [BELOW <lower floor target>...])
#
# <folder> lies in fan/, where the fan's code includes its files from
# ("app/settings.h"), or in ROOT, a folder of the tree (. for the top, as for
# backends/common, which is held to the same rule). The folders a floor may
# include are those of the floors BELOW names, and theirs in turn.
function(brizel_floor target folder)
  cmake_parse_arguments(PARSE_ARGV 2 floor "" "ROOT" "BELOW")
  if(NOT floor_ROOT)
    set(floor_ROOT fan)
  endif()
  get_filename_component(root ${PROJECT_SOURCE_DIR}/${floor_ROOT} ABSOLUTE)
  set(may_include art)
  foreach(lower IN LISTS floor_BELOW)
    get_target_property(lower_folders ${lower} BRIZEL_FLOOR_FOLDERS)
    list(APPEND may_include ${lower_folders})
  endforeach()
  list(REMOVE_DUPLICATES may_include)

  file(GLOB sources CONFIGURE_DEPENDS ${root}/${folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${root}/${folder}/*.h)
  add_library(${target} STATIC ${sources} ${headers})
  # The fan's code includes its own files from fan/ ("app/settings.h").
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC brizel_platform brizel_art ${floor_BELOW})
  add_dependencies(${target} brizel_platform_includes)
  set(folders ${may_include} ${folder})
  set_target_properties(${target} PROPERTIES BRIZEL_FLOOR_FOLDERS "${folders}")

  list(JOIN may_include "," may_include_arg)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/floors/${folder}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -DFOLDER=${folder}
            -DMAY_INCLUDE=${may_include_arg} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${sources} ${headers} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking that ${folder}/ includes only ${may_include_arg} and platform"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# The ground floor, platform/, stands alone: its headers include only
# platform/ and the standard library.
function(brizel_platform_check)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/*.h)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/floors/platform.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DFOLDER=platform
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${headers} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking that platform/ includes only itself and the standard library"
    VERBATIM)
  add_custom_target(brizel_platform_includes DEPENDS ${stamp})
endfunction()
