# The fan's own code stands in floors; each floor is one folder and one
# static library that links only the floors below it. Before a floor's
# sources compile, cmake/check_includes.cmake reads their includes and fails
# the build on one that reaches a floor above, a backend or a toolkit.
#
#   brizel_floor(<target> <folder> [BELOW <lower floor target>...])
#
# The folders a floor may include are those of the floors BELOW names, and
# theirs in turn.
function(brizel_floor target folder)
  cmake_parse_arguments(PARSE_ARGV 2 floor "" "" "BELOW")
  set(may_include art)
  foreach(lower IN LISTS floor_BELOW)
    get_target_property(lower_folders ${lower} BRIZEL_FLOOR_FOLDERS)
    list(APPEND may_include ${lower_folders})
  endforeach()
  list(REMOVE_DUPLICATES may_include)

  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC brizel_platform ${floor_BELOW})
  set(folders ${may_include} ${folder})
  set_target_properties(${target} PROPERTIES BRIZEL_FLOOR_FOLDERS "${folders}")

  list(JOIN may_include "," may_include_arg)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/floors/${folder}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DFOLDER=${folder}
            -DMAY_INCLUDE=${may_include_arg} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${sources} ${headers} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking that ${folder}/ includes only ${may_include_arg} and platform"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()
