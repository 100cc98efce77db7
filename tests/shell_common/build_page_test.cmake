# The page build on a page of two scripts, one importing the other: the
# import names the built file, a change to the imported script renames both,
# and a missing or circular import stops the build with its reason.
# Run with cmake -DBUILD_PAGE=<build_page.cmake> -DWORK_DIR=<scratch> -P.

# Builds the page in WORK_DIR/src into WORK_DIR/dist; result is the build's
# exit code and its error output.
function(build_page result errors)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR}/src -DOUTPUT_DIR=${WORK_DIR}/dist
            -DCPP_FILE=${WORK_DIR}/page.cpp -P ${BUILD_PAGE}
    RESULT_VARIABLE code ERROR_VARIABLE stderr)
  set(${result} ${code} PARENT_SCOPE)
  set(${errors} "${stderr}" PARENT_SCOPE)
endfunction()

# The built name of a source script, from the built index or scripts.
function(built_name stem out)
  file(GLOB found RELATIVE "${WORK_DIR}/dist/assets" "${WORK_DIR}/dist/assets/${stem}-*.js")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one built ${stem}.js, found: ${found}")
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/src/index.html" "<script type=\"module\" src=\"./main.js\"></script>\n")
file(WRITE "${WORK_DIR}/src/main.js" "import { shout } from \"./words.js\";\nshout(\"main\");\n")
file(WRITE "${WORK_DIR}/src/words.js" "export function shout(word) { return word + \"!\"; }\n")

build_page(code errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the build failed: ${errors}")
endif()
built_name(main main_before)
built_name(words words_before)
file(READ "${WORK_DIR}/dist/assets/${main_before}" main_text)
if(NOT main_text MATCHES "from \"/assets/${words_before}\"")
  message(FATAL_ERROR "main.js does not import the built words.js: ${main_text}")
endif()
file(READ "${WORK_DIR}/dist/index.html" index)
if(NOT index MATCHES "/assets/${main_before}")
  message(FATAL_ERROR "index.html does not name the built main.js: ${index}")
endif()

file(WRITE "${WORK_DIR}/src/words.js" "export function shout(word) { return word + \"!!\"; }\n")
build_page(code errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the second build failed: ${errors}")
endif()
built_name(main main_after)
built_name(words words_after)
if(words_after STREQUAL words_before)
  message(FATAL_ERROR "a changed words.js kept its name")
endif()
if(main_after STREQUAL main_before)
  message(FATAL_ERROR "main.js kept its name although the script it imports changed")
endif()

# The build must stop, saying what matches the reason.
function(expect_refusal what reason)
  build_page(code errors)
  if(code EQUAL 0)
    message(FATAL_ERROR "${what} built")
  endif()
  if(NOT errors MATCHES "${reason}")
    message(FATAL_ERROR "${what}: ${errors}")
  endif()
endfunction()

file(WRITE "${WORK_DIR}/src/main.js" "import { shout } from \"./gone.js\";\n")
expect_refusal("a missing import" "main.js imports ./gone.js, which the page sources do not have")

file(WRITE "${WORK_DIR}/src/main.js" "import { shout } from \"./words.js\";\n")
file(WRITE "${WORK_DIR}/src/words.js" "import \"./main.js\";\n")
expect_refusal("a circle of imports" "import each other in a circle: main.js.words.js")
