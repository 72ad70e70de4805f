# Run by cpack on the staged files before it packs them. Debian keeps games
# in /usr/games: in the Debian package the player moves there from /usr/bin
# (the tools stay); it still finds its data as ../share/zentrova.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
file(GLOB_RECURSE found LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*/zentrova")
list(FILTER found INCLUDE REGEX "/usr/bin/zentrova$")
set(players ${found})
foreach(player IN LISTS players)
  get_filename_component(bindir "${player}" DIRECTORY)
  get_filename_component(usr "${bindir}" DIRECTORY)
  file(MAKE_DIRECTORY "${usr}/games")
  file(RENAME "${player}" "${usr}/games/zentrova")
  message(STATUS "Debian layout: ${player} -> ${usr}/games/zentrova")
endforeach()
if(NOT players)
  message(FATAL_ERROR "Debian layout: no staged bin/zentrova under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
