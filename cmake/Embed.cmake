# Embeds every file below data/ (except CMakeLists.txt) into the library tesk_embedded.
# data/<dir>/<file.ext> becomes the symbol embedded::<file_ext> declared in "embedded/<file_ext>.h":
# an EmbeddedFile with the zlib stream, its compressed size and the inflated size. An index
# (platform::findEmbeddedFile) also finds each one by its path below data/ ("dir/file.ext").
function(tesk_embed_directory target dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*")
  set(sources "")
  set(index_includes "")
  set(index_entries "")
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
    string(APPEND index_entries "    {\"${rel}\", &embedded::${sym}},\n")
  endforeach()
  set(index_cpp "${CMAKE_BINARY_DIR}/embedded/embedded_index.cpp")
  file(GENERATE OUTPUT "${index_cpp}" CONTENT
"// Generated; do not edit.
#include <map>
#include <string>

#include \"platform/EmbeddedFile.h\"
${index_includes}
namespace platform {

const EmbeddedFile* findEmbeddedFile(const std::string& path) {
  static const std::map<std::string, const EmbeddedFile*> files = {
${index_entries}  };
  auto it = files.find(path);
  return it == files.end() ? nullptr : it->second;
}

}  // namespace platform
")
  list(APPEND sources "${index_cpp}")
  add_library(${target} STATIC ${sources} "${CMAKE_SOURCE_DIR}/src/platform/EmbeddedFile.cpp")
  target_include_directories(${target} PUBLIC "${CMAKE_BINARY_DIR}/embedded" "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ZLIB::ZLIB)
endfunction()
