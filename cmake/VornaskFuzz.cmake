# Fuzz targets. Each is tests/fuzz/fuzz_<name>.cpp defining
# LLVMFuzzerTestOneInput, with its seeds in tests/fuzz/seeds/<name>/ plus any
# SEEDS folders (relative to the source root); seed files stay under 64 KiB.
#
#   vornask_fuzz_target(NAME pdf_reader LINK vornask_signing SEEDS tests/data/signing/pdf)
#
# With VORNASK_FUZZ (clang) the target is a libFuzzer program fuzz_<name>,
# built by the `fuzz` target, and run_<name> next to it fuzzes from the
# seeds into a scratch corpus in the build folder, crashes going to
# artifacts/<name>/ there. Otherwise the target links
# a replay main and CTest runs every seed through it once, so the normal and
# the sanitizer builds both replay the seeds.
function(vornask_fuzz_target)
  cmake_parse_arguments(F "" "NAME" "LINK;SEEDS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/tests/fuzz)
  set(target fuzz_${F_NAME})
  set(seeds ${dir}/seeds/${F_NAME})
  foreach(s IN LISTS F_SEEDS)
    list(APPEND seeds ${PROJECT_SOURCE_DIR}/${s})
  endforeach()

  add_executable(${target} ${dir}/${target}.cpp)
  target_link_libraries(${target} PRIVATE ${F_LINK})
  if(VORNASK_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    add_dependencies(fuzz ${target})
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus/${F_NAME})
    set(artifacts ${CMAKE_CURRENT_BINARY_DIR}/artifacts/${F_NAME})
    list(JOIN seeds " " seed_args)
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/run_${F_NAME}
         CONTENT "#!/bin/sh\n# New inputs go to the scratch corpus and crashes to artifacts/; the seeds are only read.\nmkdir -p ${corpus} ${artifacts}\nexec $<TARGET_FILE:${target}> -artifact_prefix=${artifacts}/ \"$@\" ${corpus} ${seed_args}\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    target_sources(${target} PRIVATE ${dir}/replay_main.cpp)
    add_test(NAME fuzz_replay.${F_NAME} COMMAND ${target} ${seeds})
  endif()
endfunction()
