target_compile_definitions(${target} PRIVATE BUILD_FOLDER="${CMAKE_BINARY_DIR}")
