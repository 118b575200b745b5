target_compile_definitions(${target} PRIVATE ART_FOLDER="${CMAKE_BINARY_DIR}/art")
add_dependencies(${target} art)
