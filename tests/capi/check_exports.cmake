# Compares the defined dynamic symbols of LIBRARY with the interface.
set(expected
  vornask_abi_version vornask_engine_info vornask_validate vornask_render vornask_preview
  vornask_sign vornask_sign_prepare vornask_sign_complete vornask_verify
  vornask_result_pdf vornask_result_page_count vornask_result_page_png vornask_result_json
  vornask_result_diagnostics_json vornask_result_error_json vornask_result_success vornask_result_free)

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}: ${err}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(found)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ ]+)$")
    list(APPEND found ${CMAKE_MATCH_1})
  endif()
endforeach()

list(SORT expected)
list(SORT found)
if(NOT found STREQUAL expected)
  set(extra ${found})
  list(REMOVE_ITEM extra ${expected})
  set(missing ${expected})
  list(REMOVE_ITEM missing ${found})
  message(FATAL_ERROR "exported symbols differ; extra: [${extra}] missing: [${missing}]")
endif()
list(LENGTH found n)
message(STATUS "exactly the ${n} interface functions are exported")
