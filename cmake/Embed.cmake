# Embeds every file below a directory (except CMakeLists.txt) into a static library: the module's
# documents under data/ into tesk_embedded, the stand-in host's own documents into a library of
# the host. <dir>/<sub>/<file.ext> becomes the symbol embedded::<file_ext> declared in
# "embedded/<file_ext>.h": an EmbeddedFile with the zlib stream, its compressed size and the
# inflated size. File names must therefore be unique over all embedded directories.
function(tesk_embed_directory target dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*")
  set(sources "")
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
  endforeach()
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
