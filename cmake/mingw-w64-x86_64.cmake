# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads).
# The dependency prefix (static SDL2, Ogg, Vorbis, libjpeg-turbo built by
# scripts/build-windows.sh) is given as ZENTROVA_WINDOWS_PREFIX.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

# The posix-threads compilers by name: the unsuffixed names follow the
# system's alternatives, which choose the win32-threads ones (no std::thread
# or std::mutex) where both are installed.
set(CMAKE_C_COMPILER   x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER  x86_64-w64-mingw32-windres)

# try_compile projects re-read this file; hand them the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZENTROVA_WINDOWS_PREFIX)
if(NOT ZENTROVA_WINDOWS_PREFIX AND DEFINED ENV{ZENTROVA_WINDOWS_PREFIX})
  set(ZENTROVA_WINDOWS_PREFIX "$ENV{ZENTROVA_WINDOWS_PREFIX}")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ZENTROVA_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must see the prefix's .pc files and never the host's.
if(ZENTROVA_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${ZENTROVA_WINDOWS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()

# Tests of the cross build run under wine.
find_program(ZENTROVA_WINE wine)
if(ZENTROVA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZENTROVA_WINE})
endif()
