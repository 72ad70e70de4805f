# Libraries of the web build (emscripten, WebAssembly), under the names the
# subsystems link on Linux, so that one list of targets serves both. Ogg,
# Vorbis and libjpeg-turbo are static libraries from the prefix that
# scripts/build-web.sh builds (ZENTROVA_WEB_PREFIX); GL is the browser's
# WebGL 2, which emscripten provides from the link options alone.
#
# Only the show's libraries and the page's program are built for the web:
# no tools, tests or install rules (the site's music and textures are the
# native build's generated ones).
if(NOT ZENTROVA_WEB_PREFIX AND DEFINED ENV{ZENTROVA_WEB_PREFIX})
  set(ZENTROVA_WEB_PREFIX "$ENV{ZENTROVA_WEB_PREFIX}")
endif()
if(NOT ZENTROVA_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs ZENTROVA_WEB_PREFIX: the prefix scripts/web-deps.sh built")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${ZENTROVA_WEB_PREFIX})

find_package(Ogg REQUIRED CONFIG)
find_package(Vorbis REQUIRED CONFIG)
find_package(JPEG REQUIRED)

# zentrova_web_target(NAME libs...): an imported interface target.
function(zentrova_web_target name)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

zentrova_web_target(PkgConfig::VORBISFILE Vorbis::vorbisfile)
zentrova_web_target(OpenGL::GL "")
zentrova_web_target(PkgConfig::GLU "")
