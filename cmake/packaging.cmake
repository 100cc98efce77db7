# Installing and packaging: the two programs, what a desktop needs to list the
# window program in its application menu (desktop entry, icon, AppStream
# metadata), the manual pages, and a Debian package made by CPack.
#
# Included last from the top-level CMakeLists.txt, once every target exists.

set(TARNWICK_APP_ID io.tarnwick.Tarnwick)
set(packaging_src ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)

# No licence has been chosen yet, so the metadata says what holds until then.
set(TARNWICK_LICENSE LicenseRef-proprietary)
# The date of the release named by the project's version: bump them together.
set(TARNWICK_RELEASE_DATE 2026-12-15)
# The project has no public address yet; a reserved name that can never
# resolve stands in until it has one, and packagers may point it elsewhere.
set(TARNWICK_SCREENSHOT_URL "https://tarnwick.invalid/screenshots/main.png"
    CACHE STRING "Published screenshot of the window, referred to by the AppStream metadata")
set(TARNWICK_MAINTAINER "The Tarnwick developers <maintainers@tarnwick.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

# Directories made while installing must not depend on the packager's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian ships manual pages compressed with gzip -9n (no name or time stamp,
# so the package builds the same twice).
find_program(GZIP_PROGRAM gzip REQUIRED)
function(tarnwick_install_man_page page)
  set(gz ${packaging_out}/${page}.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E copy ${packaging_src}/${page} ${packaging_out}/${page}
    COMMAND ${GZIP_PROGRAM} -9 -n -f ${packaging_out}/${page}
    DEPENDS ${packaging_src}/${page}
    VERBATIM)
  string(MAKE_C_IDENTIFIER ${page} target)
  add_custom_target(man_${target} ALL DEPENDS ${gz})
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

install(TARGETS tarnwick-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
tarnwick_install_man_page(tarnwick-cli.1)

# The desktop files only make sense beside the window program they launch.
if(TARGET tarnwick)
  install(TARGETS tarnwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  tarnwick_install_man_page(tarnwick.1)

  install(FILES ${packaging_src}/${TARNWICK_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

  configure_file(${packaging_src}/${TARNWICK_APP_ID}.metainfo.xml.in
                 ${packaging_out}/${TARNWICK_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${packaging_out}/${TARNWICK_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The SVG is the one source of the icon; menus and docks that want a
  # bitmap get a 48 px rendering of it.
  find_program(RSVG_CONVERT rsvg-convert)
  if(NOT RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert renders the application icon: install the Debian package "
                        "librsvg2-bin (scripts/install-deps.sh does)")
  endif()
  set(icon_svg ${packaging_src}/${TARNWICK_APP_ID}.svg)
  set(icon_png ${packaging_out}/${TARNWICK_APP_ID}.png)
  add_custom_command(
    OUTPUT ${icon_png}
    COMMAND ${RSVG_CONVERT} --width 48 --height 48 --output ${icon_png} ${icon_svg}
    DEPENDS ${icon_svg}
    VERBATIM)
  add_custom_target(app_icon ALL DEPENDS ${icon_png})
  set(icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${icon_svg} DESTINATION ${icon_dir}/scalable/apps)
  install(FILES ${icon_png} DESTINATION ${icon_dir}/48x48/apps)
endif()

# The Debian package: `cpack -G DEB` in the build folder, or scripts/package.sh.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR "The Tarnwick developers")
set(CPACK_PACKAGE_CONTACT "${TARNWICK_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a JSON sample into model type declarations")
# Control files want the long description wrapped; CPack keeps the lines as
# given and indents them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tarnwick reads a JSON object, or an array of objects, infers its model"
  "(members in sample order, nested types, arrays, numbers, strings and"
  "nullable members) and writes it as C# classes, TypeScript interfaces,"
  "Kotlin data classes, Python dataclasses and Go structs.")
if(TARGET tarnwick)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "\n\n"
    "The window program, tarnwick, shows one tab per language whose code can\n"
    "be copied or saved; tarnwick-cli does the same from a terminal or a script.")
else()
  string(APPEND CPACK_PACKAGE_DESCRIPTION "\n\n"
    "This build carries only the command-line program, tarnwick-cli.")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the libraries the binaries really link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debug information stays in the build folder; the package carries what runs.
set(CPACK_STRIP_FILES ON)
include(CPack)
