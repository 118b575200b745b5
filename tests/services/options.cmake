target_link_libraries(${target} PRIVATE qoxa_backend)
target_link_libraries(${target} PRIVATE PkgConfig::cpp-httplib)
# The polls' tests lose a reply on its way back with the scripted server of the network tests.
target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/net/ScriptedServer.cpp)
