# Helpers shared by every folder.
#
# station_module(NAME <target> [DEPS <targets...>])
#   A static library from every .cpp below the calling folder. Our own
#   modules (engine_*, game_*, app_*, tools_*) are linked as whole archives,
#   so the class registrations inside them are never dropped by the linker.
# station_test(NAME <target> [SOURCES ...] [DEPS ...])
#   A GoogleTest program from every .cpp below the calling folder.
# station_bench(NAME <target> SOURCES ... DEPS ...)

set(STATION_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)

function(station_wrap_deps out)
  set(result)
  foreach(d IN LISTS ARGN)
    if(d MATCHES "^(engine|game|app|tools)_")
      list(APPEND result "$<LINK_LIBRARY:WHOLE_ARCHIVE,${d}>")
    else()
      list(APPEND result ${d})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(station_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;SOURCES" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB_RECURSE M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${M_NAME} STATIC ${M_SOURCES})
  target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${M_NAME} PRIVATE ${STATION_WARNINGS})
  station_wrap_deps(deps ${M_DEPS})
  target_link_libraries(${M_NAME} PUBLIC ${deps})
  set_property(GLOBAL APPEND PROPERTY STATION_MODULES ${M_NAME})
endfunction()

function(station_test)
  cmake_parse_arguments(T "" "NAME" "DEPS;SOURCES" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB_RECURSE T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${T_NAME} PRIVATE ${STATION_WARNINGS})
  station_wrap_deps(deps ${T_DEPS})
  target_link_libraries(${T_NAME} PRIVATE ${deps} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    STATION_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    STATION_INSTALL_DIR="${STATION_INSTALL_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "STATION_INSTALL_DIR=${STATION_INSTALL_DIR}")
endfunction()

function(station_bench)
  cmake_parse_arguments(B "" "NAME" "DEPS;SOURCES" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_include_directories(${B_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${B_NAME} PRIVATE ${STATION_WARNINGS})
  station_wrap_deps(deps ${B_DEPS})
  target_link_libraries(${B_NAME} PRIVATE ${deps} benchmark::benchmark)
  target_compile_definitions(${B_NAME} PRIVATE
    STATION_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    STATION_INSTALL_DIR="${STATION_INSTALL_DIR}")
endfunction()

# Adds every direct subfolder of the calling folder that has a CMakeLists.txt.
function(station_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(c IN LISTS children)
    get_filename_component(d ${c} DIRECTORY)
    add_subdirectory(${d})
  endforeach()
endfunction()
