# The header check: unity batches hide a header that forgets an include, so
# each module header is compiled on its own, once, in a translation unit of
# its own (`station_header_check`), without optimisation or
# debug info: only whether it compiles matters.
#
# Almost every header stands on the field visitor (engine/core/Fields.h),
# which brings the JSON library and costs most of the time of a header alone.
# Those headers take one precompiled copy of it: it is read before them, but
# they include it anyway, so what they forget is still missed (only a use
# above its own include line could slip through). Headers that do not stand
# on it are compiled without it, as before.

set(STATION_CHECK_BASE ${PROJECT_SOURCE_DIR}/engine/core/Fields.h)

function(station_header_check)
  get_property(headers GLOBAL PROPERTY STATION_CHECKED_HEADERS)
  get_property(modules GLOBAL PROPERTY STATION_CHECKED_MODULES)
  if(NOT headers)
    return()
  endif()

  # The project headers each header includes, by a C-identifier key.
  foreach(h IN LISTS headers)
    string(MAKE_C_IDENTIFIER "${h}" key)
    file(STRINGS ${h} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    set(inc_${key})
    foreach(l IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" p "${l}")
      list(APPEND inc_${key} ${PROJECT_SOURCE_DIR}/${p})
    endforeach()
  endforeach()
  # The headers that include the base, directly or not.
  set(based ${STATION_CHECK_BASE})
  set(grew TRUE)
  while(grew)
    set(grew FALSE)
    foreach(h IN LISTS headers)
      if(h IN_LIST based)
        continue()
      endif()
      string(MAKE_C_IDENTIFIER "${h}" key)
      foreach(i IN LISTS inc_${key})
        if(i IN_LIST based)
          list(APPEND based ${h})
          set(grew TRUE)
          break()
        endif()
      endforeach()
    endforeach()
  endwhile()

  # One precompiled base, shared by every module's check.
  set(dir ${CMAKE_BINARY_DIR}/header_check)
  file(CONFIGURE OUTPUT ${dir}/base.cpp CONTENT "// The precompiled base of the header check.\n")
  add_library(station_header_base OBJECT EXCLUDE_FROM_ALL ${dir}/base.cpp)
  set_target_properties(station_header_base PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(station_header_base PRIVATE engine_core)
  target_compile_options(station_header_base PRIVATE -O0 -g0)
  target_precompile_headers(station_header_base PRIVATE ${STATION_CHECK_BASE})

  add_custom_target(station_header_check)
  foreach(m IN LISTS modules)
    get_target_property(mine ${m} STATION_HEADERS)
    set(srcs)
    set(plain)
    foreach(h IN LISTS mine)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${h})
      set(src ${dir}/${rel}.cpp)
      file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${rel}\"\n")
      list(APPEND srcs ${src})
      if(NOT h IN_LIST based OR h STREQUAL STATION_CHECK_BASE)
        list(APPEND plain ${src})
      endif()
    endforeach()
    add_library(${m}_header_check OBJECT EXCLUDE_FROM_ALL ${srcs})
    set_target_properties(${m}_header_check PROPERTIES UNITY_BUILD OFF)
    target_link_libraries(${m}_header_check PRIVATE ${m})
    target_compile_options(${m}_header_check PRIVATE -O0 -g0)
    target_precompile_headers(${m}_header_check REUSE_FROM station_header_base)
    if(plain)
      set_source_files_properties(${plain} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    add_dependencies(station_header_check ${m}_header_check)
  endforeach()
endfunction()
