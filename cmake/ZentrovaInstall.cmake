# Installation (cmake --install) and packaging (cpack). Two components:
#   runtime       the programs, the generated music and textures, the
#                 desktop entry, icon, man pages and documents
#   model3ds-dev  the 3D Studio loader as a static library with its headers,
#                 an exported CMake package and a pkg-config file
# The installed player finds its data in ../share/zentrova beside its own
# folder, so the tree runs from any working directory and any prefix.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZENTROVA_DATADIR "${CMAKE_INSTALL_DATADIR}/zentrova")
set(zentrova_stage "${PROJECT_BINARY_DIR}/install-stage")
# Who the packages and their changelog name as maintainer.
set(ZENTROVA_MAINTAINER "Zentrova authors <zentrova@example.org>")

# ---- runtime ---------------------------------------------------------------

install(TARGETS zentrova zentrova-capture model3ds-info
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)

# A clean copy of the generated files for installing: the player's build
# folder (bin/) may hold files a user put there in their place.
add_custom_target(zentrova_install_assets ALL
  COMMAND zentrova-assetgen --quiet ${zentrova_stage}/data
  COMMENT "Default music and textures for installing"
  VERBATIM)
install(DIRECTORY ${zentrova_stage}/data/music ${zentrova_stage}/data/textures
  DESTINATION ${ZENTROVA_DATADIR} COMPONENT runtime)

# The desktop icon: the title card, drawn by the asset generator.
set(zentrova_icon_sizes 48 256)
set(zentrova_icons "")
foreach(size IN LISTS zentrova_icon_sizes)
  set(icon ${zentrova_stage}/icons/${size}/zentrova.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zentrova_stage}/icons/${size}
    COMMAND zentrova-assetgen --icon ${size} ${icon}
    DEPENDS zentrova-assetgen
    COMMENT "Desktop icon ${size}x${size}"
    VERBATIM)
  list(APPEND zentrova_icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    COMPONENT runtime)
endforeach()
add_custom_target(zentrova_icons ALL DEPENDS ${zentrova_icons})

install(FILES packaging/zentrova.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT runtime)

# Compresses one file with gzip -9n (no name or time stamp inside), as
# Debian keeps man pages and changelogs.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
function(zentrova_gzip input output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_EXECUTABLE} -9nc ${input} > ${output}
    DEPENDS ${input}
    VERBATIM)
endfunction()

# Man pages from each program's --help (Debian's help2man). Without help2man
# the build says so and installs none. help2man runs a program, so only
# programs that answer --help without opening a window are listed.
find_program(HELP2MAN_EXECUTABLE help2man)
set(zentrova_man_programs
  "zentrova|a real-time audiovisual show with music"
  "zentrova-capture|render the show frame by frame to PNG files or a video"
  "model3ds-info|print what the 3D Studio loader reads from a .3ds file")
set(zentrova_man_pages "")
if(HELP2MAN_EXECUTABLE)
  foreach(entry IN LISTS zentrova_man_programs)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 summary)
    set(page ${zentrova_stage}/man/${program}.1)
    # SOURCE_DATE_EPOCH: the page carries a fixed date, so every build
    # writes the same bytes. No display is passed on: nothing help2man runs
    # can open a window.
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${zentrova_stage}/man
      COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SOURCE_DATE_EPOCH=1796083200
              ${HELP2MAN_EXECUTABLE} --no-info --no-discard-stderr --version-string=${PROJECT_VERSION}
              --name=${summary} --output=${page} $<TARGET_FILE:${program}>
      DEPENDS ${program}
      COMMENT "Man page of ${program}"
      VERBATIM)
    zentrova_gzip(${page} ${page}.gz)
    list(APPEND zentrova_man_pages ${page}.gz)
  endforeach()
else()
  message(STATUS "help2man not found: the programs' man pages will not be made (Debian package help2man)")
endif()
add_custom_target(zentrova_man_pages ALL DEPENDS ${zentrova_man_pages})
install(FILES ${zentrova_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)

# Documents. copyright and changelog.gz are where Debian looks for them.
install(FILES README.md NEWS.md LICENSE THIRD_PARTY_NOTICES.md packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
# The guide beside the README, so that the README's links and pictures work
# in the installed copy too.
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT runtime
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "*.webp")
# Debian's changelog is made from NEWS.md (cmake/ZentrovaChangelog.cmake),
# whose newest entry must be this version.
set(zentrova_changelog ${zentrova_stage}/changelog.gz)
add_custom_command(OUTPUT ${zentrova_stage}/changelog
  COMMAND ${CMAKE_COMMAND} -DNEWS=${PROJECT_SOURCE_DIR}/NEWS.md -DOUTPUT=${zentrova_stage}/changelog
          -DVERSION=${PROJECT_VERSION} "-DMAINTAINER=${ZENTROVA_MAINTAINER}"
          -P ${PROJECT_SOURCE_DIR}/cmake/ZentrovaChangelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/NEWS.md ${PROJECT_SOURCE_DIR}/cmake/ZentrovaChangelog.cmake
  COMMENT "Debian changelog from NEWS.md"
  VERBATIM)
zentrova_gzip(${zentrova_stage}/changelog ${zentrova_changelog})
add_custom_target(zentrova_changelog ALL DEPENDS ${zentrova_changelog})
install(FILES ${zentrova_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)

# ---- model3ds-dev ----------------------------------------------------------

# The loader and the geometry it uses (Vector); neither needs GL, SDL or the
# engine. Consumers get C++17 and <prefix>/include, from which the headers are
# included as <zentrova/model3ds/model3ds.h>.
set_target_properties(zentrova_model3ds PROPERTIES EXPORT_NAME model3ds)
set_target_properties(zentrova_geometry PROPERTIES EXPORT_NAME geometry)
foreach(target zentrova_model3ds zentrova_geometry)
  target_compile_features(${target} INTERFACE cxx_std_17)
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()
install(TARGETS zentrova_model3ds zentrova_geometry EXPORT zentrova_model3ds_targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT model3ds-dev)

# The public headers only; the reader, chunk ids and passes stay internal.
# In the tree every header includes others as "subsystem/file.h" from src/;
# the installed copies sit under include/zentrova/ and include each other as
# <zentrova/subsystem/file.h>, so a user's include path holds only
# <prefix>/include and the library's folder names cannot collide with the
# user's own. The copies are made at build time and differ from the sources
# in those include lines only (cmake/ZentrovaPublicHeader.cmake, which also
# refuses a public header that includes an internal one).
set(zentrova_public_headers model3ds/model3ds.h model3ds/records.h model3ds/keyframes.h model3ds/gltf.h
  geometry/vector.h)
string(REPLACE ";" "," zentrova_public_list "${zentrova_public_headers}")
set(zentrova_header_copies "")
foreach(header IN LISTS zentrova_public_headers)
  set(copy ${zentrova_stage}/include/zentrova/${header})
  get_filename_component(subdir ${header} DIRECTORY)
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/src/${header} -DOUTPUT=${copy}
            -DPUBLIC=${zentrova_public_list} -P ${PROJECT_SOURCE_DIR}/cmake/ZentrovaPublicHeader.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/src/${header} ${PROJECT_SOURCE_DIR}/cmake/ZentrovaPublicHeader.cmake
    COMMENT "Installed form of ${header}"
    VERBATIM)
  list(APPEND zentrova_header_copies ${copy})
  install(FILES ${copy} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zentrova/${subdir} COMPONENT model3ds-dev)
endforeach()
add_custom_target(zentrova_public_headers ALL DEPENDS ${zentrova_header_copies})

set(zentrova_cmakedir ${CMAKE_INSTALL_LIBDIR}/cmake/zentrova_model3ds)
install(EXPORT zentrova_model3ds_targets NAMESPACE zentrova:: FILE zentrova_model3ds-targets.cmake
  DESTINATION ${zentrova_cmakedir} COMPONENT model3ds-dev)
configure_package_config_file(packaging/zentrova_model3ds-config.cmake.in
  ${zentrova_stage}/zentrova_model3ds-config.cmake INSTALL_DESTINATION ${zentrova_cmakedir})
write_basic_package_version_file(${zentrova_stage}/zentrova_model3ds-config-version.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${zentrova_stage}/zentrova_model3ds-config.cmake ${zentrova_stage}/zentrova_model3ds-config-version.cmake
  DESTINATION ${zentrova_cmakedir} COMPONENT model3ds-dev)

install(FILES packaging/copyright ${zentrova_changelog}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libzentrova-model3ds-dev COMPONENT model3ds-dev)

# pkg-config: the prefix is found from the .pc file's own place, so the file
# is right whatever --prefix the install is given.
file(RELATIVE_PATH zentrova_pc_to_prefix "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" zentrova_pc_to_prefix "${zentrova_pc_to_prefix}")
configure_file(packaging/zentrova_model3ds.pc.in ${zentrova_stage}/zentrova_model3ds.pc @ONLY)
install(FILES ${zentrova_stage}/zentrova_model3ds.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT model3ds-dev)

include(ZentrovaPackage)
