# Packs the Windows ZIP so that one commit gives the same bytes wherever, by
# whomever and whenever it is built: one top folder, the entries in byte
# order, fixed permissions and owner, and one time on every entry
# (SOURCE_DATE_EPOCH when set, else midnight UTC of the release day).
#   cmake -DEXE=<brizel.exe> -DFOLDER=<zip/brizel-VERSION> -DZIP=<out.zip>
#         -DRELEASE_DATE=<YYYY-MM-DD> -P pack_zip.cmake
# FOLDER already holds README.txt and LICENSE.txt. The entries are described
# to bsdtar (libarchive-tools) in an mtree list, so nothing of the files on
# disk but their contents goes in: `cmake -E tar` would add the build's
# access and change times and the builder's user id.
foreach(var EXE FOLDER ZIP RELEASE_DATE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "pack_zip.cmake needs -D${var}=...")
  endif()
endforeach()

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  # Days since 1970-01-01 of the proleptic Gregorian date (H. Hinnant's
  # days_from_civil), times a day's seconds.
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _ "${RELEASE_DATE}")
  if(NOT CMAKE_MATCH_0)
    message(FATAL_ERROR "RELEASE_DATE is not YYYY-MM-DD: ${RELEASE_DATE}")
  endif()
  math(EXPR y "${CMAKE_MATCH_1}")
  math(EXPR m "1${CMAKE_MATCH_2} - 100")
  math(EXPR d "1${CMAKE_MATCH_3} - 100")
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  if(m GREATER 2)
    math(EXPR mp "${m} - 3")
  else()
    math(EXPR mp "${m} + 9")
  endif()
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR epoch "(${era} * 146097 + ${doe} - 719468) * 86400")
endif()
# A ZIP keeps local times: packed in UTC, the entries read the same anywhere.
set(ENV{TZ} UTC)

file(COPY_FILE ${EXE} ${FOLDER}/brizel.exe)
get_filename_component(top ${FOLDER} NAME)
get_filename_component(parent ${FOLDER} DIRECTORY)
file(REMOVE ${ZIP})

find_program(BSDTAR bsdtar)
if(NOT BSDTAR)
  # `cmake -E tar` reads --mtime as a date, not as seconds since 1970 (CMake
  # 3.25 refuses "@<seconds>"). The entries then bear the same day and order,
  # but also this build's access and change times and the builder's user id.
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    string(TIMESTAMP stamp "%Y-%m-%d %H:%M:%S" UTC)  # from SOURCE_DATE_EPOCH
  else()
    set(stamp "${RELEASE_DATE} 00:00:00")
  endif()
  message(WARNING "no bsdtar (Debian: libarchive-tools): ${ZIP} is packed with `cmake -E tar`, "
    "stamped ${stamp} UTC but not the same byte for byte from build to build")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip "--mtime=${stamp} UTC"
            ${top}/LICENSE.txt ${top}/README.txt ${top}/brizel.exe
    WORKING_DIRECTORY ${parent}
    COMMAND_ERROR_IS_FATAL ANY)
  return()
endif()
file(WRITE ${parent}/entries.mtree "#mtree
/set uid=0 gid=0 uname=root gname=root time=${epoch}.0
${top} type=dir mode=0755
${top}/LICENSE.txt type=file mode=0644
${top}/README.txt type=file mode=0644
${top}/brizel.exe type=file mode=0755
")
execute_process(
  COMMAND ${BSDTAR} -c -f ${ZIP} --format zip @entries.mtree
  WORKING_DIRECTORY ${parent}
  COMMAND_ERROR_IS_FATAL ANY)
