# Third-party libraries, as the targets `PkgConfig::<name>`. cmake/packages.txt names their Debian packages.

find_package(PkgConfig REQUIRED)
foreach(module fmt re2 pugixml libzip zlib libcrypto sqlite3 libpng libjpeg libcurl sdl2 SDL2_mixer glesv2
        freetype2 harfbuzz librsvg-2.0 cairo cpp-httplib gtest gmock benchmark imgui x11)
    pkg_check_modules(${module} REQUIRED QUIET IMPORTED_TARGET ${module})
    # A module's own flags would differ from those of the precompiled header; but httplib's shape its classes.
    if(NOT module STREQUAL cpp-httplib)
        set_target_properties(PkgConfig::${module} PROPERTIES INTERFACE_COMPILE_OPTIONS "")
    endif()
endforeach()
