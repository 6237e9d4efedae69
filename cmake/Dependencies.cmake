# Third-party libraries, all from Debian packages (see scripts/setup.sh).
find_package(Boost 1.74 REQUIRED COMPONENTS thread date_time system iostreams)
find_package(ZLIB REQUIRED)
find_package(XercesC REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

# The host ships its own Xerces-C build as "vemoxerces"; here it is the system's.
add_library(vemoxerces INTERFACE)
target_link_libraries(vemoxerces INTERFACE XercesC::XercesC)

add_library(tesk_boost INTERFACE)
target_link_libraries(tesk_boost INTERFACE Boost::boost Boost::thread Boost::date_time Boost::system Boost::iostreams)
target_compile_definitions(tesk_boost INTERFACE BOOST_ALL_NO_LIB BOOST_BIND_GLOBAL_PLACEHOLDERS)
