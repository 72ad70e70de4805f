# Packages made by cpack from the install rules. Linux: a Debian package of
# the runtime component (cpack -G DEB) and one of the loader library
# (libzentrova-model3ds-dev). Other generators can be added to
# CPACK_GENERATOR per platform.
set(CPACK_PACKAGE_NAME zentrova)
set(CPACK_PACKAGE_VENDOR "The Zentrova authors")
set(CPACK_PACKAGE_CONTACT "${ZENTROVA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time audiovisual show with music")
set(CPACK_PACKAGE_DESCRIPTION
  "Zentrova plays a fixed, time-choreographed sequence of animated pictures\n"
  "drawn with OpenGL in step with its own synthesised music: flowers,\n"
  "ribbons, water, rosettes and an iris. It also ships zentrova-capture,\n"
  "which renders the show frame by frame to PNG files or a video, and\n"
  "model3ds-info, which prints what its 3D Studio loader reads from a file.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL runtime model3ds-dev)

set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/packaging/cpack_project_config.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/packaging/deb_games_layout.cmake")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/zentrova")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME zentrova)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION games)
# The player goes to /usr/games in this package (packaging/deb_games_layout.cmake).
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_MODEL3DS-DEV_PACKAGE_NAME libzentrova-model3ds-dev)
set(CPACK_DEBIAN_MODEL3DS-DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_MODEL3DS-DEV_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_MODEL3DS-DEV_DESCRIPTION "loader for 3D Studio (.3ds) model files (static library)\n"
  "The 3D Studio loader of Zentrova as a static C++17 library: meshes,\n"
  "materials, lights, cameras, baked key-frame tables, normals and tangents.\n"
  "Use it with find_package(zentrova_model3ds) (target zentrova::model3ds)\n"
  "or pkg-config zentrova_model3ds.")
string(REPLACE ";" "" CPACK_DEBIAN_MODEL3DS-DEV_DESCRIPTION "${CPACK_DEBIAN_MODEL3DS-DEV_DESCRIPTION}")

include(CPack)
cpack_add_component(runtime DISPLAY_NAME "Zentrova" REQUIRED)
cpack_add_component(model3ds-dev DISPLAY_NAME "3D Studio loader library")
