# Third-party libraries, as the targets `PkgConfig::<name>`. cmake/packages.txt names their Debian packages.

find_package(PkgConfig REQUIRED)
set(game_modules fmt re2 pugixml libzip zlib libcrypto sqlite3 libpng libjpeg libcurl sdl2 SDL2_mixer glesv2
    freetype2 harfbuzz librsvg-2.0 cairo cpp-httplib imgui x11)
set(test_modules gtest gmock benchmark)
foreach(module IN LISTS game_modules test_modules)
    # A release build is also what a player builds to play, without the tests' libraries; every other build is for
    # the tests.
    if(module IN_LIST test_modules AND QOXA_PRESET STREQUAL release)
        pkg_check_modules(${module} QUIET IMPORTED_TARGET ${module})
    else()
        pkg_check_modules(${module} REQUIRED QUIET IMPORTED_TARGET ${module})
    endif()
    # A module's own flags would differ from those of the precompiled header; but httplib's shape its classes.
    if(${module}_FOUND AND NOT module STREQUAL cpp-httplib)
        set_target_properties(PkgConfig::${module} PROPERTIES INTERFACE_COMPILE_OPTIONS "")
    endif()
endforeach()

# The tests and the benchmarks, and the test tools among the tools, are there when their libraries are.
set(QOXA_TESTS ON)
foreach(module IN LISTS test_modules)
    if(NOT ${module}_FOUND)
        set(QOXA_TESTS OFF)
    endif()
endforeach()
if(NOT QOXA_TESTS)
    message(STATUS "Without the tests and the benchmarks: ./qoxa test or ./qoxa bench installs their libraries")
endif()
