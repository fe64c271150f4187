# Refuses an include that runs against the floors of the fan's own code.
#
#   cmake -DSOURCE_DIR=<root> -DFOLDER=<folder> -DMAY_INCLUDE=<a,b,...>
#         [-DSTAMP=<file>] -P check_includes.cmake
#
# Every .h and .cpp file in <root>/<folder> may include, with quotes and a
# path from the root, only files of its own folder, of the folders listed in
# MAY_INCLUDE, and the platform interfaces (platform/<name>.h, not a
# backend's files); with angle brackets, only the C++ standard library. The
# ground floor, platform/ (MAY_INCLUDE empty), may include only its own
# files and the standard library. Each break is named; then the script
# fails. On success it touches STAMP.
cmake_minimum_required(VERSION 3.25)

set(standard_headers
  algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv chrono
  cinttypes climits clocale cmath compare concepts condition_variable csignal cstdarg
  cstddef cstdint cstdio cstdlib cstring ctime cwchar cwctype deque exception execution
  filesystem format forward_list fstream functional initializer_list iomanip ios iosfwd
  iostream istream iterator limits list locale map memory memory_resource mutex new
  numbers numeric optional ostream queue random ranges ratio regex set shared_mutex
  source_location span sstream stack stdexcept streambuf string string_view system_error
  thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility
  valarray variant vector version)

string(REPLACE "," ";" allowed "${MAY_INCLUDE}")
list(APPEND allowed ${FOLDER})

file(GLOB files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${FOLDER}/*.h ${SOURCE_DIR}/${FOLDER}/*.cpp)
set(breaks 0)
foreach(file IN LISTS files)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    set(why "")
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(target ${CMAKE_MATCH_1})
      if(NOT target MATCHES "^([^/]+)/(.+)$")
        set(why "write the path from the top of the tree")
      else()
        set(top ${CMAKE_MATCH_1})
        set(rest ${CMAKE_MATCH_2})
        # A folder may be more than one level deep (backends/common).
        set(in_allowed FALSE)
        foreach(folder IN LISTS allowed)
          string(FIND "${target}" "${folder}/" at)
          if(at EQUAL 0)
            string(LENGTH "${folder}/" folder_length)
            string(SUBSTRING "${target}" ${folder_length} -1 file_name)
            if(NOT file_name MATCHES "/")
              set(in_allowed TRUE)
            endif()
          endif()
        endforeach()
        if(in_allowed)
        elseif(FOLDER STREQUAL "platform")
          set(why "platform/ may include only itself and the standard library: the interfaces stand alone")
        elseif(top STREQUAL "platform")
          if(rest MATCHES "/")
            set(why "not an interface; the fan uses the platform interfaces only")
          endif()
        elseif(top STREQUAL "backends")
          set(why "a backend's own file; the fan uses the platform interfaces only")
        else()
          set(why "${FOLDER}/ may include only itself and ${MAY_INCLUDE} (the floors below it and the pictures), and the platform interfaces")
        endif()
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
      set(target <${CMAKE_MATCH_1}>)
      if(NOT CMAKE_MATCH_1 IN_LIST standard_headers)
        set(why "not the C++ standard library; toolkits and the system go through platform/")
      endif()
    else()
      set(target "${line}")
      set(why "an include this check cannot read")
    endif()
    if(why)
      math(EXPR breaks "${breaks} + 1")
      message("${file}: includes ${target}: ${why}")
    endif()
  endforeach()
endforeach()

if(breaks GREATER 0)
  message(FATAL_ERROR "${breaks} includes run against the floors (see CONTRIBUTING.md, \"Floors\")")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
