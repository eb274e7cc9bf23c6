# Build speed: unity batches, the linker, precompiled headers. See README.md
# (Building) for what each one buys.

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

# The library headers nearly every file includes, parsed once per target.
set(STATION_PCH_HEADERS
  <string> <vector> <memory> <functional> <map> <unordered_map>
  <nlohmann/json.hpp> <spdlog/spdlog.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

function(station_speed_up target)
  if(STATION_PCH)
    target_precompile_headers(${target} PRIVATE ${STATION_PCH_HEADERS})
  endif()
endfunction()
