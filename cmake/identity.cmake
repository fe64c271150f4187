# Who and what Brizel is, kept once for everything that names it: the desktop
# entry, the AppStream metadata, the manual page, the Windows version resource
# and the ZIP. The version is project(VERSION) in the top CMakeLists.txt; the
# copyright holder is the one LICENSE names. Where Brizel has nothing to say
# (no homepage, no contact address) the field is left out, not filled in.
set(BRIZEL_NAME Brizel)
# The desktop entry's, the icons' and the AppStream component's name, in
# reverse-DNS form. Brizel has no domain of its own, so it stands under the
# one reserved for examples; a distribution with one puts it here.
set(BRIZEL_APP_ID org.example.brizel)
set(BRIZEL_SUMMARY "A small electric fan that stands on your desktop")
set(BRIZEL_SUMMARY_JA "デスクトップに立つ小さな扇風機")
# The day of this version's release: the AppStream release, the manual page's
# date, and the time stamp of the Windows ZIP's entries.
set(BRIZEL_RELEASE_DATE 2026-12-20)

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE BRIZEL_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\([cC]\\) [0-9, -]+ " "" BRIZEL_DEVELOPER "${BRIZEL_COPYRIGHT}")
if(BRIZEL_COPYRIGHT STREQUAL "" OR BRIZEL_DEVELOPER STREQUAL BRIZEL_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) <year> <holder>\"")
endif()
