# Libraries of the Windows build, under the names the subsystems link on
# Linux, so that one list of targets serves both. Everything is static (from
# the prefix scripts/build-windows.sh builds) or a system DLL: the player
# ships without any DLL beside it.
#
# Only the player, its libraries, model3ds-info, the capture tool and the
# unit tests are built for Windows; the asset generator is not (the zip
# carries the native build's generated music and textures).
find_package(PkgConfig REQUIRED)  # reads only the prefix's .pc files (toolchain)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)  # opengl32, glu32
find_package(SDL2 REQUIRED CONFIG)
find_package(Ogg REQUIRED CONFIG)
find_package(Vorbis REQUIRED CONFIG)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)  # and zlib: the capture tool's frames

# zentrova_windows_target(NAME libs...): an imported interface target.
function(zentrova_windows_target name)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

zentrova_windows_target(PkgConfig::SDL2 SDL2::SDL2-static)
zentrova_windows_target(PkgConfig::VORBISFILE Vorbis::vorbisfile)
zentrova_windows_target(PkgConfig::VORBISENC Vorbis::vorbisenc)
zentrova_windows_target(PkgConfig::GLU OpenGL::GLU)

# Static C and C++ runtimes: no libstdc++/libgcc/winpthread DLLs to ship.
target_link_options(zentrova_options INTERFACE -static -static-libgcc -static-libstdc++)
