# The header check: unity batches hide a header that forgets an include, so
# each module header is compiled on its own, once, in a translation unit of
# its own (`station_header_check`), checked only (-fsyntax-only: no code, no
# debug info; the object file is left empty).
#
# Almost every header stands on the field visitor (engine/core/Fields.h),
# which brings the JSON library, and a few dozen on the config tables
# (game/config/ConfigDatabases.h); these cost most of the time of a header
# alone. Such headers take a precompiled copy of the heaviest of them they
# include: it is read before them, but they include it anyway, so what they
# forget is still missed (only a use above its own include line could slip
# through). Headers that stand on neither are compiled without one.

# The precompiled bases, the heaviest first, each with the module whose
# flags it is built with. A header takes the first base it includes, directly
# or not; a base itself takes the next one it includes.
set(STATION_CHECK_BASES
  ${PROJECT_SOURCE_DIR}/game/config/ConfigDatabases.h game_config
  ${PROJECT_SOURCE_DIR}/engine/core/Fields.h engine_core)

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

  # Only whether a header compiles matters: no code is made (-fsyntax-only).
  set(launcher ${PROJECT_SOURCE_DIR}/cmake/syntax-only ${CMAKE_CXX_COMPILER_LAUNCHER})
  set(dir ${CMAKE_BINARY_DIR}/header_check)
  set(bases ${STATION_CHECK_BASES})
  set(k 0)
  set(taken)
  while(bases)
    list(POP_FRONT bases base owner)
    # The headers that include this base, directly or not.
    set(based ${base})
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
    list(REMOVE_ITEM based ${base} ${taken})
    set(base_${k}_headers ${based})
    list(APPEND taken ${based})
    file(CONFIGURE OUTPUT ${dir}/base_${k}.cpp CONTENT "// A precompiled base of the header check.\n")
    add_library(station_header_base_${k} OBJECT EXCLUDE_FROM_ALL ${dir}/base_${k}.cpp)
    set_target_properties(station_header_base_${k} PROPERTIES UNITY_BUILD OFF)
    target_link_libraries(station_header_base_${k} PRIVATE ${owner})
    target_compile_options(station_header_base_${k} PRIVATE -O0 -g0)
    target_precompile_headers(station_header_base_${k} PRIVATE ${base})
    math(EXPR k "${k} + 1")
  endwhile()
  math(EXPR last "${k} - 1")

  add_custom_target(station_header_check)
  foreach(m IN LISTS modules)
    get_target_property(mine ${m} STATION_HEADERS)
    # One object library per base the module's headers take, one for the rest.
    foreach(b RANGE ${last})
      set(srcs_${b})
    endforeach()
    set(srcs_plain)
    foreach(h IN LISTS mine)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${h})
      set(src ${dir}/${rel}.cpp)
      file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${rel}\"\n")
      set(slot plain)
      foreach(b RANGE ${last})
        if(h IN_LIST base_${b}_headers)
          set(slot ${b})
          break()
        endif()
      endforeach()
      list(APPEND srcs_${slot} ${src})
    endforeach()
    set(slots plain)
    foreach(b RANGE ${last})
      list(APPEND slots ${b})
    endforeach()
    foreach(slot IN LISTS slots)
      if(NOT srcs_${slot})
        continue()
      endif()
      set(t ${m}_header_check_${slot})
      add_library(${t} OBJECT EXCLUDE_FROM_ALL ${srcs_${slot}})
      set_target_properties(${t} PROPERTIES UNITY_BUILD OFF CXX_COMPILER_LAUNCHER "${launcher}")
      target_link_libraries(${t} PRIVATE ${m})
      target_compile_options(${t} PRIVATE -O0 -g0)
      if(NOT slot STREQUAL "plain")
        target_precompile_headers(${t} REUSE_FROM station_header_base_${slot})
      endif()
      add_dependencies(station_header_check ${t})
    endforeach()
  endforeach()
endfunction()
