target_link_libraries(${target} PRIVATE qoxa_backend PkgConfig::libcurl PkgConfig::cpp-httplib)
