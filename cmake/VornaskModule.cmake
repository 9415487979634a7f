# One static library per module. A module sees its own headers and those of
# the modules it declares: each module's headers are reachable through a
# private include root holding a single link to its folder.
#
#   vornask_module(NAME model DIR model DEPS style PRIVATE platform_yaml [LIBS ...] [PRIVATE_LIBS ...])
#
# DEPS are the modules the module's public headers build on; its dependents
# see them too. PRIVATE modules serve its sources and its reader-side headers
# only, so a dependent that needs those declares them itself. Every file of a
# module may include only its own module and the modules it declares; the
# build checks that (cmake/CheckIncludes.cmake) whenever a file changes.
#
# Sources are all *.cpp below DIR (re-globbed when files are added).
set(VORNASK_CHECK_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake)

function(vornask_module)
  cmake_parse_arguments(M "" "NAME;DIR" "DEPS;PRIVATE;LIBS;PRIVATE_LIBS" ${ARGN})
  set(src_dir ${PROJECT_SOURCE_DIR}/src/${M_DIR})
  set(inc_root ${PROJECT_BINARY_DIR}/include-roots/${M_NAME})
  get_filename_component(link_parent ${inc_root}/${M_DIR} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(NOT EXISTS ${inc_root}/${M_DIR})
    file(CREATE_LINK ${src_dir} ${inc_root}/${M_DIR} SYMBOLIC)
  endif()
  set_property(GLOBAL PROPERTY vornask_dir_of_${M_NAME} ${M_DIR})
  set_property(GLOBAL PROPERTY vornask_private_of_${M_NAME} ${M_PRIVATE})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src_dir}/*.cpp)
  set(target vornask_${M_NAME})
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
    set(private_scope PRIVATE)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
    set(private_scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${inc_root})
  # A header reached through the link still names its file under src/, so
  # the file:line that diagnostics record stays relative to the source tree.
  target_compile_options(${target} ${scope} "-fmacro-prefix-map=${inc_root}/=${PROJECT_SOURCE_DIR}/src/")
  set(allowed ${M_DIR})
  foreach(dep IN LISTS M_DEPS M_PRIVATE)
    get_property(dep_dir GLOBAL PROPERTY vornask_dir_of_${dep})
    if(NOT dep_dir)
      message(FATAL_ERROR "module ${M_NAME} declares ${dep}, which is not declared before it")
    endif()
    list(APPEND allowed ${dep_dir})
  endforeach()
  list(TRANSFORM M_DEPS PREPEND vornask_)
  list(TRANSFORM M_PRIVATE PREPEND vornask_)
  target_link_libraries(${target} ${scope} ${M_DEPS} ${M_LIBS})
  target_link_libraries(${target} ${private_scope} ${M_PRIVATE} ${M_PRIVATE_LIBS})

  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${src_dir}/*.cpp ${src_dir}/*.hpp)
  set(stamp ${PROJECT_BINARY_DIR}/include-checks/${M_NAME}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DMODULE=${M_NAME} -DSOURCE_ROOT=${PROJECT_SOURCE_DIR}/src
            "-DFILES=${files}" "-DALLOWED=${allowed}" -DSTAMP=${stamp} -P ${VORNASK_CHECK_INCLUDES}
    DEPENDS ${files} ${VORNASK_CHECK_INCLUDES}
    COMMENT "Checking the includes of ${M_NAME}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# A compile check that the record headers of DIRS build with nothing but the
# public include roots of MODULE: code that reads the records never needs
# the reader side (readers.hpp, read_*.hpp) or what it pulls in.
#
#   vornask_records_check(NAME model_records MODULE model DIRS geometry style model)
function(vornask_records_check)
  cmake_parse_arguments(C "" "NAME;MODULE" "DIRS" ${ARGN})
  set(body "// Generated: every record header, with the public include roots only.\n")
  foreach(dir IN LISTS C_DIRS)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/${dir}/*.hpp)
    list(SORT headers)
    foreach(h IN LISTS headers)
      get_filename_component(leaf ${h} NAME)
      if(leaf STREQUAL "readers.hpp" OR leaf MATCHES "^read_")
        continue()
      endif()
      string(APPEND body "#include \"${h}\"\n")
    endforeach()
  endforeach()
  set(tu ${PROJECT_BINARY_DIR}/checks/${C_NAME}.cpp)
  file(CONFIGURE OUTPUT ${tu} CONTENT "${body}")
  add_library(check_${C_NAME} OBJECT ${tu})
  target_link_libraries(check_${C_NAME} PRIVATE vornask_${C_MODULE})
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
# LINK adds outside libraries the tests check against.
function(vornask_module_tests)
  cmake_parse_arguments(T "" "NAME;DIR" "LINK" ${ARGN})
  # A module's tests reach into its reader side too, so they see its private
  # modules as well.
  get_property(private GLOBAL PROPERTY vornask_private_of_${T_NAME})
  list(TRANSFORM private PREPEND vornask_)
  vornask_test_program(NAME test_${T_NAME} DIR tests/${T_DIR} LINK vornask_${T_NAME} ${private} ${T_LINK})
endfunction()
