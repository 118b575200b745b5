target_link_libraries(${target} PRIVATE qoxa_backend)
add_dependencies(${target} app-db)
target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/net/ScriptedServer.cpp)
