# Compiles a one-line file that includes HEADER with a library's include
# directories, as a target linking that library would, and checks the answer.
# Run with cmake -P and:
#   COMPILER   the C++ compiler of the build
#   INCLUDES   the library's include directories, separated by '|'
#   HEADER     the header to include, as a source spells it ("shell/shell.h")
#   EXPECT     "found": it must compile; "missing": it must fail, for want of
#              HEADER itself (any other error fails the check)
#   WORK_DIR   where the file is written

foreach(var COMPILER INCLUDES HEADER EXPECT WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "include_probe.cmake needs -D${var}=...")
  endif()
endforeach()

string(REPLACE "|" ";" include_dirs "${INCLUDES}")
set(include_flags "")
foreach(dir IN LISTS include_dirs)
  list(APPEND include_flags "-I${dir}")
endforeach()

file(MAKE_DIRECTORY "${WORK_DIR}")
set(probe "${WORK_DIR}/probe.cpp")
file(WRITE "${probe}" "#include \"${HEADER}\"\n")
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${include_flags} ${probe}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)

# gcc: "fatal error: shell/shell.h: No such file or directory";
# clang: "fatal error: 'shell/shell.h' file not found".
string(REGEX REPLACE "([.+])" "\\\\\\1" header_pattern "${HEADER}")
set(not_found "${header_pattern}'?:? (No such file or directory|file not found)")

if(EXPECT STREQUAL "found")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${HEADER} does not compile with these include directories:\n${output}")
  endif()
  message(STATUS "${HEADER} compiles")
elseif(EXPECT STREQUAL "missing")
  if(status EQUAL 0)
    message(FATAL_ERROR "${HEADER} compiles with these include directories, which must not reach it")
  endif()
  if(NOT output MATCHES "${not_found}")
    message(FATAL_ERROR "${HEADER} fails to compile, but not for being out of reach:\n${output}")
  endif()
  message(STATUS "out of reach, as it must be:\n${output}")
else()
  message(FATAL_ERROR "EXPECT is found or missing, not ${EXPECT}")
endif()
