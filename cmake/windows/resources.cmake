# The Windows resources compiled into a program by the toolchain's windres:
# the application manifest, the version information and, for the window
# program, its icon (rendered from the one SVG at build time).
#   tarnwick_windows_resources(TARGET DESCRIPTION [WINDOW])
# WINDOW adds the icon, per-monitor DPI awareness (PerMonitorV2, falling back
# to PerMonitor) and Common Controls 6; every program gets long paths, the
# Windows 10 compatibility entry and the version.
enable_language(RC)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(tarnwick_icon ${PROJECT_BINARY_DIR}/resources/tarnwick.ico)
set(icon_svg ${PROJECT_SOURCE_DIR}/packaging/io.tarnwick.Tarnwick.svg)
set(icon_pngs "")
foreach(side 16 20 24 32 40 48 64 256)
  set(png ${PROJECT_BINARY_DIR}/resources/icon-${side}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${RSVG_CONVERT} -w ${side} -h ${side} -o ${png} ${icon_svg}
    DEPENDS ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
add_custom_command(OUTPUT ${tarnwick_icon}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/pack_icon.py ${tarnwick_icon} ${icon_pngs}
  DEPENDS ${icon_pngs} ${CMAKE_CURRENT_LIST_DIR}/pack_icon.py
  COMMENT "Packing the program's icon" VERBATIM)
add_custom_target(tarnwick_icon DEPENDS ${tarnwick_icon})

function(tarnwick_windows_resources target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "WINDOW" "" "")
  get_target_property(resource_name ${target} OUTPUT_NAME)
  if(NOT resource_name)
    set(resource_name ${target})
  endif()
  set(resource_description ${description})
  set(resource_version4 ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(resource_version_commas ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  set(out ${PROJECT_BINARY_DIR}/resources/${resource_name})
  set(resource_manifest ${out}.manifest)
  set(manifest_comment "${resource_name}.exe, made from cmake/windows/program.manifest.in")
  set(manifest_dependencies "")
  set(manifest_settings "")
  set(resource_icon "")
  if(arg_WINDOW)
    set(manifest_dependencies [=[
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                        processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>]=])
    set(manifest_settings [=[
      <dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>
      <dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>]=])
    # Id 1: the window class loads it by that number.
    set(resource_icon "1 ICON \"${tarnwick_icon}\"")
    add_dependencies(${target} tarnwick_icon)
  endif()
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.manifest.in ${resource_manifest} @ONLY)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.rc.in ${out}.rc @ONLY)
  target_sources(${target} PRIVATE ${out}.rc)
  set(depends ${resource_manifest})
  if(arg_WINDOW)
    list(APPEND depends ${tarnwick_icon})
  endif()
  set_source_files_properties(${out}.rc PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()
