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
  list(TRANSFORM M_DEPS PREPEND vornask_)
  target_link_libraries(${target} ${scope} ${M_DEPS} ${M_LIBS})
endfunction()

# One test program per module: every *.cpp below tests/DIR, linked with the
# module (and EXTRA targets), each test registered with CTest.
function(vornask_module_tests)
  cmake_parse_arguments(T "" "NAME;DIR" "EXTRA" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${T_NAME})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE vornask_${T_NAME} ${T_EXTRA} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE VORNASK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
