# Fuzz targets. Each is tests/fuzz/fuzz_<name>.cpp defining
# LLVMFuzzerTestOneInput, with its seeds in tests/fuzz/seeds/<name>/ plus any
# SEEDS folders (relative to the source root), the minimised inputs of fixed
# findings in tests/fuzz/regressions/<name>/ and a libFuzzer dictionary in
# tests/fuzz/dicts/<name>.dict; seed files stay under 64 KiB.
#
#   vornask_fuzz_target(NAME pdf_reader LINK vornask_signing MAX_LEN 262144 SEEDS tests/data/signing/pdf)
#
# With VORNASK_FUZZ (clang) the target is a libFuzzer program fuzz_<name>,
# built by the `fuzz` target, and run_<name> next to it fuzzes from the
# seeds into a scratch corpus in the build folder under the run's bounds
# (5 s per input, 1 GiB of memory, no allocation over 256 MiB, inputs up to
# MAX_LEN bytes), crashes going to artifacts/<name>/ there. Otherwise the
# target links a replay main and CTest runs every seed and regression
# through it once, so the normal and the sanitizer builds both replay them.
# The sanitizer builds' bound on a single allocation, for the seed replays
# and the hostile-input rows.
set(VORNASK_FUZZ_ENVIRONMENT "ASAN_OPTIONS=max_allocation_size_mb=256:allocator_may_return_null=0")

function(vornask_fuzz_target)
  cmake_parse_arguments(F "" "NAME;MAX_LEN" "LINK;SEEDS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/tests/fuzz)
  set(target fuzz_${F_NAME})
  set(seeds)
  if(IS_DIRECTORY ${dir}/seeds/${F_NAME})
    list(APPEND seeds ${dir}/seeds/${F_NAME})
  endif()
  foreach(s IN LISTS F_SEEDS)
    list(APPEND seeds ${PROJECT_SOURCE_DIR}/${s})
  endforeach()
  if(IS_DIRECTORY ${dir}/regressions/${F_NAME})
    list(APPEND seeds ${dir}/regressions/${F_NAME})
  endif()
  if(NOT F_MAX_LEN)
    message(FATAL_ERROR "fuzz target ${F_NAME} names no MAX_LEN")
  endif()

  add_executable(${target} ${dir}/${target}.cpp)
  target_link_libraries(${target} PRIVATE ${F_LINK})
  target_include_directories(${target} PRIVATE ${dir})
  target_compile_definitions(${target} PRIVATE VORNASK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(VORNASK_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    add_dependencies(fuzz ${target})
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus/${F_NAME})
    set(artifacts ${CMAKE_CURRENT_BINARY_DIR}/artifacts/${F_NAME})
    set(options -timeout=5 -rss_limit_mb=1024 -malloc_limit_mb=256 -max_len=${F_MAX_LEN})
    if(EXISTS ${dir}/dicts/${F_NAME}.dict)
      list(APPEND options -dict=${dir}/dicts/${F_NAME}.dict)
    endif()
    list(JOIN options " " option_args)
    list(JOIN seeds " " seed_args)
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/run_${F_NAME}
         CONTENT "#!/bin/sh\n# New inputs go to the scratch corpus and crashes to artifacts/; the seeds are only read.\nmkdir -p ${corpus} ${artifacts}\nexec $<TARGET_FILE:${target}> -artifact_prefix=${artifacts}/ ${option_args} \"$@\" ${corpus} ${seed_args}\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    target_sources(${target} PRIVATE ${dir}/replay_main.cpp)
    add_test(NAME fuzz_replay.${F_NAME} COMMAND ${target} ${seeds})
    set_tests_properties(fuzz_replay.${F_NAME} PROPERTIES ENVIRONMENT "${VORNASK_FUZZ_ENVIRONMENT}")
  endif()
endfunction()
