# One static library per folder, made of every source file in it and its sub-folders but an entry point (main.cpp)
# and a sub-folder that makes a library of its own.
include(${CMAKE_CURRENT_LIST_DIR}/lotes_unity.cmake)

function(rodalia_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  # A sub-folder with a CMakeLists.txt of its own is a library of its own.
  file(GLOB_RECURSE propias CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(propia ${propias})
    get_filename_component(carpeta ${propia} DIRECTORY)
    string(LENGTH "${carpeta}/" largo)
    set(quedan "")
    foreach(fuente ${sources})
      string(SUBSTRING "${fuente}" 0 ${largo} inicio)
      if(NOT inicio STREQUAL "${carpeta}/")
        list(APPEND quedan ${fuente})
      endif()
    endforeach()
    set(sources ${quedan})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
  # Kept both as code and as the compiler's own form, so that a program linked whole inlines across them and any
  # other links them as usual.
  if(rodalia_lto AND name IN_LIST rodalia_lto_bibliotecas)
    target_compile_options(${name} PRIVATE -flto=auto -ffat-lto-objects)
  endif()
  # Batches of sources compiled as one (cmake/lotes_unity.cmake): most of a source's compile time is parsing the
  # headers every source of a library shares.
  if(RODALIA_UNITY AND DEFINED rodalia_lotes_${name})
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    set(n 0)
    foreach(lote IN LISTS rodalia_lotes_${name})
      separate_arguments(fuentes UNIX_COMMAND "${lote}")
      list(TRANSFORM fuentes PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
      set_source_files_properties(${fuentes} PROPERTIES UNITY_GROUP lote${n})
      math(EXPR n "${n} + 1")
    endforeach()
  endif()
endfunction()

# The libraries a race's step runs in, and a program that races linked whole across them (rodalia_lto). lld reads
# no g++ link-time code, so that link takes the default linker.
set(rodalia_lto_bibliotecas race_ai core)
function(rodalia_enlace_completo target)
  if(rodalia_lto)
    target_link_options(${target} PRIVATE -flto=auto -fuse-ld=bfd)
  endif()
endfunction()

# What every test binary shares: under the sanitizers and in test.sh's optimised pass, the tests' own code
# unoptimised. The code under test keeps -O1 or -O2, which keeps it fast; the tests' code is most of the build and
# compiles in about half the time at -O0 (a race AI tests' batch: 65 s at -O2, 29 s at -O0).
# Under clang, googletest, googlemock and the standard headers are precompiled once for all of them
# (cabeceras_pruebas, tests/CMakeLists.txt); g++'s precompiled header costs about what it saves.
# Test sources are compiled in batches of eight (a unity build): each would otherwise parse googletest and googlemock
# on its own, most of a test source's compile time.
function(rodalia_test_target target)
  if(RODALIA_SANITIZE OR RODALIA_PASO_OPTIMIZADO)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  # Fixtures are found from the sources' folder: __FILE__ can be relative (ccache's base folder makes it so).
  target_compile_definitions(${target} PRIVATE RODALIA_FUENTES="${PROJECT_SOURCE_DIR}")
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${RODALIA_UNITY} UNITY_BUILD_BATCH_SIZE 8)
  if(TARGET cabeceras_pruebas)
    target_precompile_headers(${target} REUSE_FROM cabeceras_pruebas)
  endif()
  # A batched source counts as a header to g++, which then warns about every fixture in an anonymous namespace.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# One test binary per folder of tests/, made of every source file in it and its sub-folders; a folder's shared
# fixtures sit at its top and are included by their bare names. Options: SHARDS n, the CTest tests it is split into
# (googletest's sharding; 1 by default); DATA target, what it needs of the install folder (all of it by default);
# EXCLUDE file..., sources of the folder built into a binary of their own; BATCH n, sources a batch compiles (eight by
# default), more where no two of the folder's sources define the same file-local name.
# The binary is one CTest test, one process, rather than one process per case: a sanitized process costs about a
# second to start and to check for leaks at its end. One process also runs the cases in the order a developer's run
# does; a shard runs a subset, where a case that leans on state an earlier case left can fail.
function(rodalia_tests folder)
  cmake_parse_arguments(PARSE_ARGV 1 opt "" "SHARDS;DATA;BATCH" "EXCLUDE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(fuera ${opt_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${fuera})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${folder}_tests ${sources})
  target_link_libraries(${folder}_tests PRIVATE test_common ${opt_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock
    GTest::gtest_main)
  target_include_directories(${folder}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  target_compile_definitions(${folder}_tests PRIVATE RODALIA_INSTALL_DIR="${RODALIA_INSTALL_DIR}")
  if(NOT opt_DATA)
    set(opt_DATA install_folder)
  endif()
  # The optimised pass reads an install folder that another build assembled.
  if(NOT RODALIA_PASO_OPTIMIZADO)
    add_dependencies(${folder}_tests ${opt_DATA})
  endif()
  rodalia_test_target(${folder}_tests)
  if(opt_BATCH)
    set_target_properties(${folder}_tests PROPERTIES UNITY_BUILD_BATCH_SIZE ${opt_BATCH})
  endif()
  if(NOT opt_SHARDS)
    set(opt_SHARDS 1)
  endif()
  rodalia_test_shards(${folder}_tests ${opt_SHARDS})
endfunction()

# The CTest test <target>, or <target>/1 .. <target>/<shards>, each running its part of the binary's cases.
function(rodalia_test_shards target shards)
  if(shards EQUAL 1)
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    return()
  endif()
  foreach(i RANGE 1 ${shards})
    math(EXPR indice "${i} - 1")
    add_test(NAME ${target}/${i} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target}/${i} PROPERTIES ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${indice}")
  endforeach()
endfunction()
