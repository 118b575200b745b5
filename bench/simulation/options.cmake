target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(${target} PRIVATE support_game)
add_dependencies(${target} app-db art)
