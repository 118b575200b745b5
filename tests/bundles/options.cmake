target_link_libraries(${target} PRIVATE qoxa_backend)
# Servers that answer badly on purpose.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/net/ScriptedServer.cpp)
