add_dependencies(${target} app-db art)
target_link_libraries(${target} PRIVATE qoxa_backend)
target_link_libraries(${target} PRIVATE PkgConfig::cpp-httplib)
# Contest tests make the back end misbehave with the scripted server of the network tests.
target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/net/ScriptedServer.cpp)
