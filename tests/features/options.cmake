add_dependencies(${target} app-db art)
target_link_libraries(${target} PRIVATE qoxa_backend)
