# Embeds every file below a directory (except CMakeLists.txt) into a static library: the module's
# documents under data/ into tesk_embedded, the stand-in host's own documents into a library of
# the host. <dir>/<sub>/<file.ext> becomes the symbol embedded::<file_ext> declared in
# "embedded/<file_ext>.h": an EmbeddedFile with the zlib stream, its compressed size and the
# inflated size. File names must therefore be unique over all embedded directories.
# embedded::<target>_find (in "embedded/<target>_index.h") finds each document of the library by
# its path below the directory ("sub/file.ext"), or answers null.
function(tesk_embed_directory target dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*")
  set(sources "")
  set(index_includes "")
  set(index_entries "")
  # Not every generator creates the folders of a custom command's outputs.
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/embedded/embedded")
  foreach(f IN LISTS files)
    get_filename_component(fname "${f}" NAME)
    if(fname STREQUAL "CMakeLists.txt" OR fname MATCHES "^\\.")
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${fname}" sym)
    set(out_cpp "${CMAKE_BINARY_DIR}/embedded/${sym}.cpp")
    set(out_h "${CMAKE_BINARY_DIR}/embedded/embedded/${sym}.h")
    add_custom_command(
      OUTPUT "${out_cpp}" "${out_h}"
      COMMAND tesk_embedgen "${f}" "${sym}" "${out_cpp}" "${out_h}"
      DEPENDS tesk_embedgen "${f}"
      COMMENT "Embedding ${fname}"
      VERBATIM)
    list(APPEND sources "${out_cpp}")
    file(RELATIVE_PATH rel "${dir}" "${f}")
    string(APPEND index_includes "#include \"embedded/${sym}.h\"\n")
    string(APPEND index_entries "      {\"${rel}\", &embedded::${sym}},\n")
  endforeach()
  set(index_h "${CMAKE_BINARY_DIR}/embedded/embedded/${target}_index.h")
  set(index_cpp "${CMAKE_BINARY_DIR}/embedded/${target}_index.cpp")
  file(GENERATE OUTPUT "${index_h}" CONTENT
"// Generated; do not edit.
#pragma once
#include <string>

#include \"platform/EmbeddedFile.h\"

namespace embedded {
// The document embedded from <path> below the directory, or null.
const platform::EmbeddedFile* ${target}_find(const std::string& path);
}
")
  file(GENERATE OUTPUT "${index_cpp}" CONTENT
"// Generated; do not edit.
#include \"embedded/${target}_index.h\"

#include <map>

${index_includes}
namespace embedded {

const platform::EmbeddedFile* ${target}_find(const std::string& path) {
  static const std::map<std::string, const platform::EmbeddedFile*> files = {
${index_entries}  };
  auto it = files.find(path);
  return it == files.end() ? nullptr : it->second;
}

}  // namespace embedded
")
  list(APPEND sources "${index_cpp}")
  # The inflating code exists once, however many directories are embedded.
  if(NOT TARGET tesk_inflate)
    add_library(tesk_inflate STATIC "${CMAKE_SOURCE_DIR}/src/platform/EmbeddedFile.cpp")
    target_include_directories(tesk_inflate PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(tesk_inflate PUBLIC ZLIB::ZLIB)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${CMAKE_BINARY_DIR}/embedded")
  target_link_libraries(${target} PUBLIC tesk_inflate)
endfunction()
