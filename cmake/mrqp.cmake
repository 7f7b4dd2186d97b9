# Build settings shared by every target of the suite, and the helpers that give each folder
# its library, program, tests, fuzz targets and benchmarks.

add_library(mrqp_flags INTERFACE)
target_compile_options(mrqp_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  # The image encoder's arithmetic is exact to the bit: no contraction into fused operations.
  -ffp-contract=off)
if(MRQP_WERROR)
  target_compile_options(mrqp_flags INTERFACE -Werror)
endif()
if(MRQP_SANITIZE)
  target_compile_options(mrqp_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=all)
  target_link_options(mrqp_flags INTERFACE -fsanitize=address,undefined)
endif()
if(MRQP_FUZZ)
  target_compile_options(mrqp_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(mrqp_flags INTERFACE -fsanitize=address,undefined)
endif()

# Globs a folder's sources by the suite's naming rule:
#   NAME.cpp        the program's main (when the folder has a program)
#   *_test.cpp      GoogleTest cases, one test executable per folder
#   *_fuzz.cpp      libFuzzer targets, one executable each
#   *_bench.cpp     Google Benchmark programs, one executable each
#   any other .cpp  the folder's library
function(mrqp_folder_sources dir out_lib out_tests out_fuzz out_bench)
  set(globs ${dir}/*.cpp)
  foreach(sub IN LISTS ARGN)
    list(APPEND globs ${dir}/${sub}/*.cpp)
  endforeach()
  file(GLOB all CONFIGURE_DEPENDS ${globs})
  set(lib "")
  set(tests "")
  set(fuzz "")
  set(bench "")
  foreach(f IN LISTS all)
    get_filename_component(n ${f} NAME)
    if(n MATCHES "_test\\.cpp$")
      list(APPEND tests ${f})
    elseif(n MATCHES "_fuzz\\.cpp$")
      list(APPEND fuzz ${f})
    elseif(n MATCHES "_bench\\.cpp$")
      list(APPEND bench ${f})
    else()
      list(APPEND lib ${f})
    endif()
  endforeach()
  set(${out_lib} "${lib}" PARENT_SCOPE)
  set(${out_tests} "${tests}" PARENT_SCOPE)
  set(${out_fuzz} "${fuzz}" PARENT_SCOPE)
  set(${out_bench} "${bench}" PARENT_SCOPE)
endfunction()

# mrqp_tests(TARGET name SOURCES ... LIBS ...)
function(mrqp_tests)
  cmake_parse_arguments(T "" "TARGET" "SOURCES;LIBS" ${ARGN})
  if(NOT MRQP_TESTS OR NOT T_SOURCES)
    return()
  endif()
  add_executable(${T_TARGET} ${T_SOURCES})
  target_link_libraries(${T_TARGET} PRIVATE ${T_LIBS} mrqp_testsupport GTest::gmock GTest::gtest_main
    mrqp_flags)
  target_compile_definitions(${T_TARGET} PRIVATE
    MRQP_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    MRQP_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    MRQP_VERSION="${PROJECT_VERSION}")
  gtest_discover_tests(${T_TARGET} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# mrqp_fuzzers(SOURCES ... LIBS ...): each source is one libFuzzer target named after it.
function(mrqp_fuzzers)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT MRQP_FUZZ)
    return()
  endif()
  foreach(f IN LISTS F_SOURCES)
    get_filename_component(n ${f} NAME_WE)
    add_executable(${n} ${f})
    target_link_libraries(${n} PRIVATE ${F_LIBS} mrqp_flags)
    target_link_options(${n} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${n} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endforeach()
endfunction()

# mrqp_benchmarks(SOURCES ... LIBS ...)
function(mrqp_benchmarks)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT MRQP_BENCH)
    return()
  endif()
  foreach(f IN LISTS B_SOURCES)
    get_filename_component(n ${f} NAME_WE)
    add_executable(${n} ${f})
    target_link_libraries(${n} PRIVATE ${B_LIBS} benchmark::benchmark mrqp_flags)
    set_target_properties(${n} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  endforeach()
endfunction()

# mrqp_program(NAME prog DIR folder [LIBNAME name] [SUBDIRS sub ...] LIBS ...): the folder's
# library (mrqp_<folder> unless LIBNAME names it, with the sources of its sub-folders), its
# program, tests, fuzz targets and benchmarks.
function(mrqp_program)
  cmake_parse_arguments(P "" "NAME;DIR;LIBNAME" "SUBDIRS;LIBS" ${ARGN})
  mrqp_folder_sources(${P_DIR} lib tests fuzz bench ${P_SUBDIRS})
  list(REMOVE_ITEM lib ${P_DIR}/${P_NAME}.cpp)
  get_filename_component(folder ${P_DIR} NAME)
  set(libname mrqp_${folder})
  if(P_LIBNAME)
    set(libname ${P_LIBNAME})
  endif()
  if(lib)
    add_library(${libname} STATIC ${lib})
    target_include_directories(${libname} PUBLIC ${P_DIR})
    foreach(sub IN LISTS P_SUBDIRS)
      target_include_directories(${libname} PUBLIC ${P_DIR}/${sub})
    endforeach()
    target_link_libraries(${libname} PUBLIC ${P_LIBS} mrqp_flags)
  else()
    add_library(${libname} INTERFACE)
    target_include_directories(${libname} INTERFACE ${P_DIR})
    target_link_libraries(${libname} INTERFACE ${P_LIBS} mrqp_flags)
  endif()
  if(EXISTS ${P_DIR}/${P_NAME}.cpp AND NOT MRQP_FUZZ)
    add_executable(${P_NAME} ${P_DIR}/${P_NAME}.cpp)
    target_link_libraries(${P_NAME} PRIVATE ${libname} mrqp_flags)
    install(TARGETS ${P_NAME} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  mrqp_tests(TARGET ${folder}_tests SOURCES ${tests} LIBS ${libname})
  mrqp_fuzzers(SOURCES ${fuzz} LIBS ${libname})
  mrqp_benchmarks(SOURCES ${bench} LIBS ${libname})
endfunction()
