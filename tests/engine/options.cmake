# The picture tests write PNGs of kinds that the engine never writes itself; the drawing tests open a window of their
# own.
target_link_libraries(${target} PRIVATE PkgConfig::libpng PkgConfig::sdl2 PkgConfig::glesv2)
