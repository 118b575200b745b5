# The picture tests write PNGs of kinds that the engine never writes itself.
target_link_libraries(${target} PRIVATE PkgConfig::libpng)
