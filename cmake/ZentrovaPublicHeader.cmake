# Writes the installed form of one public header. Run as a script:
#   cmake -DINPUT=src/model3ds/model3ds.h -DOUTPUT=.../zentrova/model3ds/model3ds.h
#         -DPUBLIC=model3ds/model3ds.h,model3ds/records.h,... -P ZentrovaPublicHeader.cmake
# Each #include "X" names another public header X (as written in the tree,
# relative to src/) and becomes #include <zentrova/X>; an include of a header
# that is not public stops the build, since the installed copy could not be
# compiled. Every other line is copied as it is.
cmake_minimum_required(VERSION 3.25)
foreach(var INPUT OUTPUT PUBLIC)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ZentrovaPublicHeader.cmake: ${var} is not set")
  endif()
endforeach()
string(REPLACE "," ";" public "${PUBLIC}")
file(READ "${INPUT}" text)
string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"]*\"" includes "${text}")
foreach(include IN LISTS includes)
  string(REGEX REPLACE ".*\"([^\"]*)\"" "\\1" name "${include}")
  if(NOT name IN_LIST public)
    message(FATAL_ERROR "${INPUT} includes \"${name}\", which is not a public header: "
      "install it too (zentrova_public_headers in cmake/ZentrovaInstall.cmake) or keep it out of the public header")
  endif()
  string(REPLACE "${include}" "#include <zentrova/${name}>" text "${text}")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
