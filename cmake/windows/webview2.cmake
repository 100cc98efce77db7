# The WebView2 SDK, from its NuGet package at one pinned version, restored by
# the .NET SDK into the build tree (never copied into the sources). Defines
# WebView2::Headers (WebView2.h) and WEBVIEW2_LOADER_DLL (the x64 loader that
# ships beside the program).
set(TARNWICK_WEBVIEW2_VERSION 1.0.2903.40 CACHE STRING "Version of the Microsoft.Web.WebView2 package")

set(webview2_root ${CMAKE_BINARY_DIR}/webview2)
set(webview2_package ${webview2_root}/packages/microsoft.web.webview2/${TARNWICK_WEBVIEW2_VERSION})
set(webview2_native ${webview2_package}/build/native)

if(NOT EXISTS ${webview2_native}/include/WebView2.h)
  find_program(DOTNET dotnet)
  if(NOT DOTNET)
    message(FATAL_ERROR "The window program needs the WebView2 SDK, which the .NET SDK (dotnet) restores; "
                        "install it, or configure with -DTARNWICK_GUI=OFF for the command-line program alone")
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/webview2-sdk.proj.in ${webview2_root}/webview2-sdk.proj @ONLY)
  message(STATUS "Restoring Microsoft.Web.WebView2 ${TARNWICK_WEBVIEW2_VERSION}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1
            ${DOTNET} restore webview2-sdk.proj --packages ${webview2_root}/packages
    WORKING_DIRECTORY ${webview2_root}
    RESULT_VARIABLE restore_result
    OUTPUT_VARIABLE restore_output
    ERROR_VARIABLE restore_output)
  if(NOT restore_result EQUAL 0 OR NOT EXISTS ${webview2_native}/include/WebView2.h)
    message(FATAL_ERROR "Restoring Microsoft.Web.WebView2 ${TARNWICK_WEBVIEW2_VERSION} failed:\n${restore_output}")
  endif()
endif()

# WebView2.h includes "EventToken.h"; mingw-w64 spells it eventtoken.h, and
# the build runs on a case-sensitive file system.
set(webview2_shim ${webview2_root}/include-shim)
file(WRITE ${webview2_shim}/EventToken.h.new "#include <eventtoken.h>\n")
file(COPY_FILE ${webview2_shim}/EventToken.h.new ${webview2_shim}/EventToken.h ONLY_IF_DIFFERENT)

add_library(WebView2::Headers INTERFACE IMPORTED GLOBAL)
target_include_directories(WebView2::Headers SYSTEM INTERFACE ${webview2_native}/include ${webview2_shim})
set(WEBVIEW2_LOADER_DLL ${webview2_native}/x64/WebView2Loader.dll CACHE INTERNAL "The x64 WebView2 loader")
