# GeographicLib and expat for the Windows build's import. Debian has no MinGW build of either, so
# scripts/setup windows unpacks Debian's source packages of both into third_party/, and each is
# built here by its own CMake, with this build's toolchain, into a static archive.
include(ExternalProject)

set(SCENARIO_THIRD_PARTY ${PROJECT_SOURCE_DIR}/third_party CACHE PATH
  "Where scripts/setup windows unpacked the sources of GeographicLib and expat")
foreach(dir geographiclib expat)
  if(NOT EXISTS ${SCENARIO_THIRD_PARTY}/${dir}/CMakeLists.txt)
    message(FATAL_ERROR "${SCENARIO_THIRD_PARTY}/${dir} is missing: run scripts/setup windows")
  endif()
endforeach()

get_filename_component(toolchain ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
set(third_party_build ${CMAKE_BINARY_DIR}/third-party)
set(third_party_args -G ${CMAKE_GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${toolchain}
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF)
if(CMAKE_CXX_COMPILER_LAUNCHER)
  list(APPEND third_party_args -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Only the library: its tools, tests and documentation are not wanted here.
set(geographiclib_build ${third_party_build}/geographiclib)
ExternalProject_Add(geographiclib_from_source
  SOURCE_DIR ${SCENARIO_THIRD_PARTY}/geographiclib
  BINARY_DIR ${geographiclib_build}
  CMAKE_ARGS ${third_party_args} -DBUILD_DOCUMENTATION=OFF -DBUILD_MANPAGES=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target GeographicLib_STATIC
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${geographiclib_build}/lib/libGeographicLib.a)
add_library(geographiclib STATIC IMPORTED GLOBAL)
set_target_properties(geographiclib PROPERTIES
  IMPORTED_LOCATION ${geographiclib_build}/lib/libGeographicLib.a)
# The generated Config.h lies in the build tree; both folders must exist when this is configured.
file(MAKE_DIRECTORY ${geographiclib_build}/include)
target_include_directories(geographiclib SYSTEM INTERFACE
  ${SCENARIO_THIRD_PARTY}/geographiclib/include ${geographiclib_build}/include)
add_dependencies(geographiclib geographiclib_from_source)

set(expat_build ${third_party_build}/expat)
ExternalProject_Add(expat_from_source
  SOURCE_DIR ${SCENARIO_THIRD_PARTY}/expat
  BINARY_DIR ${expat_build}
  CMAKE_ARGS ${third_party_args} -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
    -DEXPAT_BUILD_PKGCONFIG=OFF -DEXPAT_ENABLE_INSTALL=OFF
    # Debian's security patches test `XML_DTD == 1`, as its own build defines it; expat's CMake
    # would define it empty.
    -DEXPAT_DTD=OFF -DCMAKE_C_FLAGS=-DXML_DTD=1
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target expat
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${expat_build}/libexpat.a)
add_library(expat STATIC IMPORTED GLOBAL)
set_target_properties(expat PROPERTIES IMPORTED_LOCATION ${expat_build}/libexpat.a)
target_include_directories(expat SYSTEM INTERFACE ${SCENARIO_THIRD_PARTY}/expat/lib)
# Linked statically: without it expat.h declares its functions as imported from a DLL.
target_compile_definitions(expat INTERFACE XML_STATIC)
add_dependencies(expat expat_from_source)
