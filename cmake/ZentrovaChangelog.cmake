# Writes the Debian changelog from NEWS.md, so that the project's history is
# written once. Run as a script:
#   cmake -DNEWS=NEWS.md -DOUTPUT=changelog -DVERSION=x.y -DMAINTAINER="Name <mail>" -P ZentrovaChangelog.cmake
# NEWS.md's entries are headed "## VERSION (YYYY-MM-DD)" or, when two
# versions share a day, "## VERSION (YYYY-MM-DD HH:MM UTC)" (Debian wants each
# entry later than the one before), newest first, each followed by "- " items
# (continued by indented lines). The newest entry must
# be VERSION, the version in project(): a build whose NEWS.md lags is stopped
# here with a message saying so.
cmake_minimum_required(VERSION 3.25)
foreach(var NEWS OUTPUT VERSION MAINTAINER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ZentrovaChangelog.cmake: ${var} is not set")
  endif()
endforeach()

# The day of the week of a Gregorian date (Sakamoto's method), as Debian's
# changelog date (RFC 5322) names it.
function(zentrova_weekday year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR i "${month} - 1")
  list(GET offsets ${i} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR w "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${w} name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
file(STRINGS "${NEWS}" lines)
set(text "")
set(entry_open FALSE)
set(first_version "")
set(trailer "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])( [0-9][0-9]:[0-9][0-9] UTC)?\\)$")
    set(version ${CMAKE_MATCH_1})
    set(year_text ${CMAKE_MATCH_2})
    set(day_text ${CMAKE_MATCH_4})
    set(time "00:00")
    if(CMAKE_MATCH_5)
      string(SUBSTRING "${CMAKE_MATCH_5}" 1 5 time)
    endif()
    math(EXPR year "${CMAKE_MATCH_2}")
    math(EXPR month "${CMAKE_MATCH_3}")
    math(EXPR day "${CMAKE_MATCH_4}")
    if(first_version STREQUAL "")
      set(first_version ${version})
    endif()
    zentrova_weekday(${year} ${month} ${day} weekday)
    math(EXPR m "${month} - 1")
    list(GET months ${m} month_name)
    string(APPEND text "${trailer}zentrova (${version}) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${MAINTAINER}  ${weekday}, ${day_text} ${month_name} ${year_text} ${time}:00 +0000\n\n")
    set(entry_open TRUE)
  elseif(line MATCHES "^## ")
    message(FATAL_ERROR "${NEWS}: '${line}' is not a heading of the form '## VERSION (YYYY-MM-DD)' or '## VERSION (YYYY-MM-DD HH:MM UTC)'")
  elseif(entry_open AND line MATCHES "^- (.*)$")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(entry_open AND line MATCHES "^  +(.*)$")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(NOT first_version STREQUAL VERSION)
  message(FATAL_ERROR "${NEWS}: the newest entry is '${first_version}' but project(VERSION) is ${VERSION}; "
    "add a '## ${VERSION} (YYYY-MM-DD)' entry saying what this version brings")
endif()
string(APPEND text "${trailer}")
string(REGEX REPLACE "\n\n$" "\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
