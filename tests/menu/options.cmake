target_link_libraries(${target} PRIVATE qoxa_backend)
add_dependencies(${target} app-db art)
