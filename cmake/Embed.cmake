# Builds a file into a target as a constant text:
#
#   vornask_embed(TARGET t FILE path NAMESPACE ns NAME SYMBOL)
#
# defines `extern const std::string_view ns::SYMBOL` (declare it in a header)
# in a source generated at build time, so an edit of the file rebuilds it.
function(vornask_embed)
  cmake_parse_arguments(E "" "TARGET;FILE;NAMESPACE;NAME" "" ${ARGN})
  get_filename_component(base ${E_FILE} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${base}_embedded.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${E_FILE} -DOUT=${out} -DNAMESPACE=${E_NAMESPACE} -DNAME=${E_NAME}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake
    DEPENDS ${E_FILE} ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake
    COMMENT "Embedding ${base}"
    VERBATIM)
  target_sources(${E_TARGET} PRIVATE ${out})
endfunction()
