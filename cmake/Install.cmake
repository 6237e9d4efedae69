# cmake --install BUILD --prefix DIR: the module and the stand-in host library in DIR/lib, the
# command tesk in DIR/bin. The installed tesk loads DIR/lib/libvemo_tesk_2024.so by a path
# relative to itself (host/tesk/CMakeLists.txt), so the installation can be moved as a whole.
include(GNUInstallDirs)
set_target_properties(tesk_module PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS tesk_module vemoapi LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}")
install(TARGETS tesk_installed RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
