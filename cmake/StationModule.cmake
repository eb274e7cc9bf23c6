# Helpers shared by every folder.
#
# station_module(NAME <target> [DEPS <targets...>])
#   A static library from every .cpp below the calling folder (or SOURCES).
# station_whole(<executable> [SELF_CONTAINED])
#   Links the whole archives of every module the program needs; with
#   SELF_CONTAINED in the program itself even under STATION_SHARED_BUNDLES.
# station_test(NAME <target> [SOURCES ...] [DEPS ...])
#   A GoogleTest program from every .cpp below the calling folder.
# station_bench(NAME <target> SOURCES ... DEPS ...)

set(STATION_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(STATION_UNITY)
  # A test fixture in an unnamed namespace is fine when its file is pasted
  # into a unity batch; the warning is about headers.
  list(APPEND STATION_WARNINGS -Wno-subobject-linkage)
endif()

# Our modules are static libraries linked plainly among themselves; every
# program that links them gets the whole archives of all the modules it
# needs, directly or not (station_finalize, at the end of the top level), so
# the class registrations inside them are never dropped, each exactly once:
# in the program itself, or with STATION_SHARED_BUNDLES in shared libraries
# that hold those whole archives, shared between programs.
function(station_wrap_deps out)
  set(${out} ${ARGN} PARENT_SCOPE)
endfunction()

function(station_whole target)
  set_property(GLOBAL APPEND PROPERTY STATION_WHOLE_TARGETS ${target})
  if("SELF_CONTAINED" IN_LIST ARGN)
    set_property(GLOBAL APPEND PROPERTY STATION_SELF_CONTAINED_TARGETS ${target})
  endif()
endfunction()

# The modules a program needs, directly or not.
function(station_module_closure target out)
  get_target_property(todo ${target} LINK_LIBRARIES)
  set(mods)
  while(todo)
    list(POP_FRONT todo d)
    if(NOT TARGET ${d} OR d IN_LIST mods)
      continue()
    endif()
    if(d MATCHES "^(engine|game|app|tools)_")
      list(APPEND mods ${d})
      get_target_property(more ${d} INTERFACE_LINK_LIBRARIES)
      if(more)
        list(APPEND todo ${more})
      endif()
    endif()
  endwhile()
  list(SORT mods)
  set(${out} ${mods} PARENT_SCOPE)
endfunction()

function(station_whole_files out)
  set(files)
  foreach(m IN LISTS ARGN)
    list(APPEND files $<TARGET_FILE:${m}>)
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A shared library holding the whole archives of the modules named, made once
# per set. BASE, a bundle it stands on, comes first on its link line, so the
# archives after it add nothing that the base holds.
function(station_bundle out)
  cmake_parse_arguments(B "" "BASE" "MODULES" ${ARGN})
  string(MD5 key "${B_MODULES}")
  string(SUBSTRING ${key} 0 10 key)
  set(bundle station_bundle_${key})
  if(NOT TARGET ${bundle})
    set(src ${CMAKE_BINARY_DIR}/bundles/${bundle}.cpp)
    file(WRITE ${src} "// the modules come in whole from the link options\n")
    add_library(${bundle} SHARED ${src})
    station_whole_files(files ${B_MODULES})
    if(B_BASE)
      # As a link option, not a dependency: CMake would put it after the
      # archives.
      add_dependencies(${bundle} ${B_BASE})
      target_link_options(${bundle} PRIVATE -Wl,--no-as-needed $<TARGET_FILE:${B_BASE}>)
    endif()
    target_link_options(${bundle} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive)
    target_link_libraries(${bundle} PRIVATE ${B_MODULES})
  endif()
  set(${out} ${bundle} PARENT_SCOPE)
endfunction()

function(station_finalize)
  if(STATION_VERIFY_HEADERS)
    station_header_check()
  endif()
  # With shared bundles, the game's modules (all that game_core needs) are one
  # bundle that every program needing them shares; the rest of a program's
  # modules make a second bundle on top of it. The sanitizer build's programs
  # would each carry a copy of several hundred megabytes otherwise.
  set(base)
  if(STATION_SHARED_BUNDLES AND TARGET game_core)
    station_module_closure(game_core base)
    list(APPEND base game_core)
    list(REMOVE_DUPLICATES base)
    list(SORT base)
  endif()
  # The player's program, the tools and the benchmarks are self-contained
  # (STATION_SELF_CONTAINED_PROGRAMS): on the bundles, a launch maps a 98 MB
  # library and binds its symbols first (the loader took 7 % of a launch to
  # the station, 3 % now), and calls between bundles go through the symbol
  # tables. Their line-level debug info is compressed, so the forty-odd
  # copies of the game take 42-45 MB each. The sanitizer build keeps them on
  # the bundles: there each copy would be some 730 MB.
  set(alone)
  if(STATION_SELF_CONTAINED_PROGRAMS)
    get_property(alone GLOBAL PROPERTY STATION_SELF_CONTAINED_TARGETS)
  endif()
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-Wl,--compress-debug-sections=zlib" STATION_HAVE_COMPRESSED_DEBUG)
  get_property(targets GLOBAL PROPERTY STATION_WHOLE_TARGETS)
  foreach(t IN LISTS targets)
    station_module_closure(${t} mods)
    if(NOT mods)
      continue()
    endif()
    if(NOT STATION_SHARED_BUNDLES OR t IN_LIST alone)
      station_whole_files(files ${mods})
      target_link_options(${t} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive)
      if(STATION_HAVE_COMPRESSED_DEBUG)
        target_link_options(${t} PRIVATE -Wl,--compress-debug-sections=zlib)
      endif()
      continue()
    endif()
    set(rest ${mods})
    set(has_base ${base})
    if(base)
      list(REMOVE_ITEM rest ${base})
      list(LENGTH mods n_all)
      list(LENGTH rest n_rest)
      list(LENGTH base n_base)
      math(EXPR n_kept "${n_all} - ${n_rest}")
      if(NOT n_kept EQUAL n_base)
        set(has_base)
        set(rest ${mods})
      endif()
    endif()
    set(bundles)
    if(has_base)
      station_bundle(b MODULES ${base})
      list(APPEND bundles ${b})
      if(rest)
        station_bundle(r BASE ${b} MODULES ${rest})
        list(APPEND bundles ${r})
      endif()
    else()
      station_bundle(b MODULES ${rest})
      list(APPEND bundles ${b})
    endif()
    # First on the link line: the program's symbols then come from the
    # bundles and the archives after them add nothing. Kept even when the
    # program names nothing in them, for the registrations they hold.
    target_link_options(${t} PRIVATE -Wl,--no-as-needed)
    get_target_property(libs ${t} LINK_LIBRARIES)
    set_property(TARGET ${t} PROPERTY LINK_LIBRARIES ${bundles} ${libs})
  endforeach()
endfunction()

function(station_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;SOURCES" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB_RECURSE M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT M_SOURCES)
    # A folder whose code is header-only (or not written yet) still makes a library.
    set(M_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/${M_NAME}_empty.cpp)
    file(WRITE ${M_SOURCES} "// no sources\n")
  endif()
  add_library(${M_NAME} STATIC ${M_SOURCES})
  target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  if(STATION_VERIFY_HEADERS)
    # Unity batches hide a header that forgets an include: compile each alone.
    # The headers beside the module's own sources (two modules can share a folder).
    set(M_HEADERS)
    set(M_DIRS)
    foreach(src IN LISTS M_SOURCES)
      get_filename_component(d ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      get_filename_component(d ${d} DIRECTORY)
      list(APPEND M_DIRS ${d})
    endforeach()
    list(REMOVE_DUPLICATES M_DIRS)
    foreach(d IN LISTS M_DIRS)
      file(GLOB hs CONFIGURE_DEPENDS ${d}/*.h)
      list(APPEND M_HEADERS ${hs})
    endforeach()
    # Checked by the header check (StationHeaderCheck.cmake), each header once.
    get_property(taken GLOBAL PROPERTY STATION_CHECKED_HEADERS)
    list(REMOVE_ITEM M_HEADERS ${taken})
    if(M_HEADERS)
      set_property(GLOBAL APPEND PROPERTY STATION_CHECKED_HEADERS ${M_HEADERS})
      set_property(GLOBAL APPEND PROPERTY STATION_CHECKED_MODULES ${M_NAME})
      set_property(TARGET ${M_NAME} PROPERTY STATION_HEADERS ${M_HEADERS})
    endif()
  endif()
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
  station_whole(${T_NAME})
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
  target_link_libraries(${B_NAME} PRIVATE ${deps} station_bench_main benchmark::benchmark)
  station_whole(${B_NAME} SELF_CONTAINED)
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
