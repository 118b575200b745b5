# The late start of the social features launches as the bundle tests do, against a back end that comes late.
target_link_libraries(${target} PRIVATE qoxa_backend)
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/bundles/BundleFixture.cpp)
