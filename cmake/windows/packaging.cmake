# The Windows packages: an installer made by NSIS and a portable zip, both
# holding the two programs and the web view's loader. `windows_packages`
# builds both into the build folder:
#   tarnwick-<version>-setup.exe, tarnwick-<version>-windows-x64.zip
if(NOT TARGET tarnwick)
  return()
endif()
find_program(MAKENSIS makensis)

set(TARNWICK_SETUP ${PROJECT_BINARY_DIR}/tarnwick-${PROJECT_VERSION}-setup.exe)
set(TARNWICK_ZIP ${PROJECT_BINARY_DIR}/tarnwick-${PROJECT_VERSION}-windows-x64.zip)
set(staging ${PROJECT_BINARY_DIR}/package-staging/tarnwick-${PROJECT_VERSION})

add_custom_command(
  OUTPUT ${TARNWICK_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${staging}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tarnwick> $<TARGET_FILE:tarnwick-cli> ${WEBVIEW2_LOADER_DLL}
          ${staging}
  COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}/package-staging
          ${CMAKE_COMMAND} -E tar cf ${TARNWICK_ZIP} --format=zip tarnwick-${PROJECT_VERSION}
  DEPENDS tarnwick tarnwick-cli ${WEBVIEW2_LOADER_DLL}
  COMMENT "Making the portable zip")

if(MAKENSIS)
  add_custom_command(
    OUTPUT ${TARNWICK_SETUP}
    COMMAND ${MAKENSIS} -V2 -NOCD -DVERSION=${PROJECT_VERSION} -DOUTFILE=${TARNWICK_SETUP}
            ${PROJECT_SOURCE_DIR}/packaging/windows/tarnwick.nsi
    WORKING_DIRECTORY ${staging}
    DEPENDS ${TARNWICK_ZIP} ${PROJECT_SOURCE_DIR}/packaging/windows/tarnwick.nsi
    COMMENT "Making the installer")
  add_custom_target(windows_packages ALL DEPENDS ${TARNWICK_SETUP} ${TARNWICK_ZIP})

  add_test(NAME windows_installer
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/check_installer.sh ${PROJECT_BINARY_DIR}/wine-installer
            ${TARNWICK_SETUP} ${TARNWICK_ZIP} ${PROJECT_SOURCE_DIR}/tests/package/sample.json)
  set_tests_properties(windows_installer PROPERTIES LABELS "package;windows" TIMEOUT 600)
  # On a display: the installer's own word that the web-view runtime is missing.
  find_program(XVFB_RUN xvfb-run REQUIRED)
  add_test(NAME windows_installer_prompt
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" bash ${PROJECT_SOURCE_DIR}/tests/windows/check_installer_prompt.sh
            ${PROJECT_BINARY_DIR}/wine-gui ${TARNWICK_SETUP})
  set_tests_properties(windows_installer_prompt PROPERTIES
    LABELS "package;windows;gui" TIMEOUT 300 RESOURCE_LOCK wine_gui)
else()
  message(WARNING "makensis not found: the Windows installer is not built (install Debian's nsis)")
  add_custom_target(windows_packages ALL DEPENDS ${TARNWICK_ZIP})
endif()
