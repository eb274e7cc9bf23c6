# Build speed: unity batches and the linker. See docs/building.md
# (Building) for what each one buys.

if(STATION_SHARED_BUNDLES)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

if(STATION_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

if(STATION_LINKER STREQUAL "auto" OR STATION_LINKER STREQUAL "mold")
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=mold" STATION_HAVE_MOLD)
  if(STATION_HAVE_MOLD)
    add_link_options(-fuse-ld=mold)
  elseif(STATION_LINKER STREQUAL "mold")
    message(FATAL_ERROR "STATION_LINKER=mold, but the compiler cannot link with mold")
  else()
    message(STATUS "mold not found: linking with the system linker")
  endif()
endif()
