add_dependencies(${target} qoxa)
target_compile_definitions(${target} PRIVATE BUILD_FOLDER="${CMAKE_BINARY_DIR}" SOURCE_FOLDER="${CMAKE_SOURCE_DIR}")
target_link_libraries(${target} PRIVATE support_runtime)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
