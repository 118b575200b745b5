target_link_libraries(${target} PRIVATE qoxa_artbuild)
add_dependencies(${target} app-db art)
