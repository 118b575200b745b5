target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(${target} PRIVATE ART_FOLDER="${CMAKE_BINARY_DIR}/art")
target_link_libraries(${target} PRIVATE support_game)
add_dependencies(${target} art app-db)
