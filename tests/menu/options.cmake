target_link_libraries(${target} PRIVATE qoxa_backend)
