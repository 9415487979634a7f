# One static library per module. A module sees only its own headers and those
# of the modules it names in DEPS: each module's headers are reachable through
# a private include root holding a single link to its folder, so an undeclared
# dependency fails to compile instead of slipping through.
#
#   vornask_module(NAME core DIR core DEPS diagnostics platform_yaml [LIBS ...])
#
# Sources are all *.cpp below DIR (re-globbed when files are added).
function(vornask_module)
  cmake_parse_arguments(M "" "NAME;DIR" "DEPS;LIBS" ${ARGN})
  set(src_dir ${PROJECT_SOURCE_DIR}/src/${M_DIR})
  set(inc_root ${PROJECT_BINARY_DIR}/include-roots/${M_NAME})
  get_filename_component(link_parent ${inc_root}/${M_DIR} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(NOT EXISTS ${inc_root}/${M_DIR})
    file(CREATE_LINK ${src_dir} ${inc_root}/${M_DIR} SYMBOLIC)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src_dir}/*.cpp)
  set(target vornask_${M_NAME})
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${inc_root})
  # A header reached through the link still names its file under src/, so
  # the file:line that diagnostics record stays relative to the source tree.
  target_compile_options(${target} ${scope} "-fmacro-prefix-map=${inc_root}/=${PROJECT_SOURCE_DIR}/src/")
  list(TRANSFORM M_DEPS PREPEND vornask_)
  target_link_libraries(${target} ${scope} ${M_DEPS} ${M_LIBS})
endfunction()

# One test program from every *.cpp below a tests folder, each test
# registered with CTest.
#
#   vornask_test_program(NAME test_x DIR tests/x LINK vornask_x ...)
function(vornask_test_program)
  cmake_parse_arguments(T "" "NAME;DIR" "LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${T_NAME} ${sources})
  target_link_libraries(${T_NAME} PRIVATE ${T_LINK} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE VORNASK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# The test program of a module: tests/DIR, linked with the module.
function(vornask_module_tests)
  cmake_parse_arguments(T "" "NAME;DIR" "" ${ARGN})
  vornask_test_program(NAME test_${T_NAME} DIR tests/${T_DIR} LINK vornask_${T_NAME})
endfunction()
