# Compile options shared by every target of the project, carried by an
# interface target instead of global flags.
add_library(zentrova_options INTERFACE)
target_compile_features(zentrova_options INTERFACE cxx_std_17)
target_compile_options(zentrova_options INTERFACE -Wall -Wextra)
target_include_directories(zentrova_options INTERFACE
  ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)

if(ZENTROVA_SANITIZE)
  target_compile_options(zentrova_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zentrova_options INTERFACE -fsanitize=address,undefined)
endif()

# zentrova_library(name SOURCES...): a static library of one subsystem. The
# shared options hold for this build only: an installed library carries its
# own usage requirements (see ZentrovaInstall.cmake).
function(zentrova_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC $<BUILD_INTERFACE:zentrova_options>)
endfunction()
