# Writes the files a Debian package keeps in /usr/share/doc/verdane, from the
# project's own: `copyright` in the machine-readable format, its license text
# taken from LICENSE, and `changelog` in Debian's format, made from
# CHANGELOG.md ("## VERSION (YYYY-MM-DD)" headings and "- " items; what
# stands under "## Unreleased" is in no release yet, and left out).
#   cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DMAINTAINER=... -P debian_files.cmake
cmake_minimum_required(VERSION 3.25)

# copyright: the header, then the license's text after its title, each line
# indented by one space and blank lines written as " .".
file(READ ${SOURCE_DIR}/packaging/copyright.head copyright)
file(READ ${SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^MIT License\n+" "" license "${license}") # the header names it Expat
string(REGEX REPLACE "\n+$" "" license "${license}")
string(REPLACE "\n" "\n " license " ${license}")
string(REPLACE "\n \n" "\n .\n" license "${license}")
string(APPEND copyright "${license}\n")
file(WRITE ${OUTPUT_DIR}/copyright "${copyright}")

# The day of the week of a date, as RFC 5322 writes it.
function(weekday year month day out)
  set(offsets
      0
      3
      2
      5
      0
      3
      5
      1
      4
      6
      2
      4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR number
       "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${number} name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

set(month_names
    Jan
    Feb
    Mar
    Apr
    May
    Jun
    Jul
    Aug
    Sep
    Oct
    Nov
    Dec)
file(STRINGS ${SOURCE_DIR}/CHANGELOG.md lines)
set(changelog "")
set(trailer "")
set(unreleased FALSE)
foreach(line IN LISTS lines)
  if(line STREQUAL "## Unreleased")
    set(unreleased TRUE)
  elseif(line MATCHES "^## ")
    set(unreleased FALSE)
  endif()
  if(unreleased)
    continue()
  elseif(line MATCHES "^## ([0-9.]+) \\(([0-9]+)-([0-9]+)-([0-9]+)\\)$")
    set(version ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    math(EXPR month "${CMAKE_MATCH_3}")
    math(EXPR day "${CMAKE_MATCH_4}")
    weekday(${year} ${month} ${day} name)
    math(EXPR index "${month} - 1")
    list(GET month_names ${index} month_name)
    string(APPEND changelog "${trailer}verdane (${version}) unstable; urgency=medium\n\n")
    set(trailer
        "\n -- ${MAINTAINER}  ${name}, ${CMAKE_MATCH_4} ${month_name} ${year} 00:00:00 +0000\n\n")
  elseif(line MATCHES "^- (.*)$")
    string(APPEND changelog "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  (.*)$" AND NOT trailer STREQUAL "")
    string(APPEND changelog "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
file(WRITE ${OUTPUT_DIR}/changelog "${changelog}${trailer}")
