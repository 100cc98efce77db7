# Builds the page tree from the page sources and writes the C++ source that
# compiles it into the program. Run with cmake -P and:
#   SOURCE_DIR  the page sources: index.html plus its assets, one flat folder
#   OUTPUT_DIR  where the built tree goes (frontend/dist)
#   CPP_FILE    the C++ source to generate
#
# Each asset is renamed <stem>-<first 8 hex digits of its SHA-256><ext> under
# assets/, so a changed file never meets a stale cached copy, and index.html
# is rewritten to name the new files: a quoted reference "name" or "./name"
# becomes "/assets/<stem>-<hash><ext>". A script's imports of sibling scripts
# (from "./name.js") are rewritten the same way before the script is hashed,
# so a script changes name whenever a script it imports does.

foreach(var SOURCE_DIR OUTPUT_DIR CPP_FILE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "build_page.cmake needs -D${var}=...")
  endif()
endforeach()

if(NOT EXISTS "${SOURCE_DIR}/index.html")
  message(FATAL_ERROR "the page has no index.html in ${SOURCE_DIR}")
endif()

function(mime_type_of file out)
  string(TOLOWER "${file}" lower)
  if(lower MATCHES "\\.html?$")
    set(type "text/html; charset=utf-8")
  elseif(lower MATCHES "\\.css$")
    set(type "text/css")
  elseif(lower MATCHES "\\.m?js$")
    set(type "text/javascript")
  elseif(lower MATCHES "\\.json$")
    set(type "application/json")
  elseif(lower MATCHES "\\.svg$")
    set(type "image/svg+xml")
  elseif(lower MATCHES "\\.png$")
    set(type "image/png")
  elseif(lower MATCHES "\\.ico$")
    set(type "image/x-icon")
  elseif(lower MATCHES "\\.woff2$")
    set(type "font/woff2")
  else()
    set(type "application/octet-stream")
  endif()
  set(${out} "${type}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${OUTPUT_DIR}")
file(MAKE_DIRECTORY "${OUTPUT_DIR}/assets")
file(READ "${SOURCE_DIR}/index.html" index)

# The built name of an asset from the SHA-256 of its built content.
function(hashed_name name hash out)
  string(SUBSTRING "${hash}" 0 8 hash8)
  string(REGEX MATCH "^[^.]*" stem "${name}")
  string(LENGTH "${stem}" stem_length)
  string(SUBSTRING "${name}" ${stem_length} -1 extension)
  set(${out} "${stem}-${hash8}${extension}" PARENT_SCOPE)
endfunction()

file(GLOB entries RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(SORT entries)
set(built "")
set(scripts "")
foreach(name IN LISTS entries)
  if(name STREQUAL "index.html" OR name MATCHES "^\\.")
    continue()
  endif()
  if(IS_DIRECTORY "${SOURCE_DIR}/${name}")
    message(FATAL_ERROR "the page sources must be one flat folder; found ${name}/")
  endif()
  if(name MATCHES "\\.m?js$")
    list(APPEND scripts "${name}")
    continue()
  endif()
  file(SHA256 "${SOURCE_DIR}/${name}" hash)
  hashed_name("${name}" "${hash}" hashed)
  file(COPY_FILE "${SOURCE_DIR}/${name}" "${OUTPUT_DIR}/assets/${hashed}")
  set("built_name_${name}" "${hashed}")
  list(APPEND built "assets/${hashed}")
endforeach()

# Scripts in rounds: each round builds those whose imports are all built.
while(scripts)
  set(progress FALSE)
  foreach(name IN LISTS scripts)
    file(READ "${SOURCE_DIR}/${name}" content)
    string(REGEX MATCHALL "(from|import) \"\\./[^\"]+\"" imports "${content}")
    set(ready TRUE)
    foreach(import IN LISTS imports)
      string(REGEX REPLACE "^.*\"\\./([^\"]+)\"$" "\\1" imported "${import}")
      if(NOT EXISTS "${SOURCE_DIR}/${imported}")
        message(FATAL_ERROR "${name} imports ./${imported}, which the page sources do not have")
      endif()
      if(DEFINED "built_name_${imported}")
        string(REPLACE "\"./${imported}\"" "\"/assets/${built_name_${imported}}\"" content "${content}")
      else()
        set(ready FALSE)
      endif()
    endforeach()
    if(ready)
      string(SHA256 hash "${content}")
      hashed_name("${name}" "${hash}" hashed)
      file(WRITE "${OUTPUT_DIR}/assets/${hashed}" "${content}")
      set("built_name_${name}" "${hashed}")
      list(APPEND built "assets/${hashed}")
      list(REMOVE_ITEM scripts "${name}")
      set(progress TRUE)
    endif()
  endforeach()
  if(NOT progress)
    message(FATAL_ERROR "the page's scripts import each other in a circle: ${scripts}")
  endif()
endwhile()

foreach(name IN LISTS entries)
  if(NOT DEFINED "built_name_${name}")
    continue()
  endif()
  foreach(quote "\"" "'")
    string(REPLACE "${quote}./${name}${quote}" "${quote}/assets/${built_name_${name}}${quote}" index "${index}")
    string(REPLACE "${quote}${name}${quote}" "${quote}/assets/${built_name_${name}}${quote}" index "${index}")
  endforeach()
endforeach()
file(WRITE "${OUTPUT_DIR}/index.html" "${index}")
list(PREPEND built "index.html")

set(arrays "")
set(table "")
set(i 0)
foreach(relative IN LISTS built)
  file(READ "${OUTPUT_DIR}/${relative}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Every array gets a final zero so that an empty file is still a valid array.
  string(APPEND arrays "const unsigned char file${i}[] = {${bytes}0x00};\n")
  mime_type_of("${relative}" mime)
  string(APPEND table
    "    {\"frontend/dist/${relative}\", \"${mime}\", std::string_view(reinterpret_cast<const char*>(file${i}), ${size})},\n")
  math(EXPR i "${i} + 1")
endforeach()

file(WRITE "${CPP_FILE}.new"
"// Generated from frontend/src by build_page.cmake; do not edit.
#include \"shell/compiled_page.h\"

namespace tarnwick::shell {
namespace {

${arrays}
const Asset kPage[] = {
${table}};

}  // namespace

std::span<const Asset> CompiledPage() { return kPage; }

}  // namespace tarnwick::shell
")
file(COPY_FILE "${CPP_FILE}.new" "${CPP_FILE}" ONLY_IF_DIFFERENT)
file(REMOVE "${CPP_FILE}.new")
