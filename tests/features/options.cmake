add_dependencies(${target} app-db art)
target_link_libraries(${target} PRIVATE qoxa_backend)
target_link_libraries(${target} PRIVATE PkgConfig::cpp-httplib)
