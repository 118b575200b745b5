# Flags, the compiler cache and the precompiled headers.

set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

set(address -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
set(flags_dev -O0 -g1)
set(flags_release -O2 -g1 -fno-semantic-interposition)
set(flags_asan -O0 -g1 ${address})
set(flags_tsan -O0 -g1 -fsanitize=thread)
set(flags_fuzz -O1 -g1 ${address} -fsanitize=fuzzer-no-link)
if(NOT DEFINED flags_${QOXA_PRESET})
    message(FATAL_ERROR "Configure with a preset, or run ./qoxa build")
endif()

# The standard library's own stable_sort uses what it deprecates, so that warning is off.
set(QOXA_FLAGS -std=c++20 -fPIC -pthread -fwrapv -ffp-contract=off -D_GLIBCXX_ASSERTIONS -Wno-deprecated-declarations
    -DFMT_SHARED ${flags_${QOXA_PRESET}})
add_compile_options(${QOXA_FLAGS} -Wall -Wextra -Werror -Wno-missing-field-initializers
    -Wno-missing-designated-field-initializers -Wno-unused-parameter -Wno-sign-compare)
add_link_options(-fuse-ld=mold -pthread ${flags_${QOXA_PRESET}})
# Tools that the build runs (the art and the data) are checked as tests are, against the same lists of what system
# libraries do.
set(QOXA_TOOL_ENV)
if(QOXA_PRESET MATCHES "asan|fuzz")
    set(QOXA_TOOL_ENV ${CMAKE_COMMAND} -E env
        LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/leaks.supp:print_suppressions=0)
elseif(QOXA_PRESET STREQUAL "tsan")
    set(QOXA_TOOL_ENV ${CMAKE_COMMAND} -E env
        TSAN_OPTIONS=halt_on_error=1:suppressions=${CMAKE_SOURCE_DIR}/cmake/races.supp)
endif()
if(QOXA_PRESET MATCHES "dev|release")
    # This is what stops a layer from using one above it. The sanitizers' own symbols come from the program.
    add_link_options(-Wl,--no-undefined)
endif()

# The compiler cache and the precompiled headers live in the user's cache folder, shared by every checkout. Where that
# cannot be written, as in a packaging chroot, the precompiled headers go into the build folder and nothing is cached.
set(QOXA_CACHE $ENV{XDG_CACHE_HOME})
if(NOT QOXA_CACHE AND DEFINED ENV{HOME})
    set(QOXA_CACHE $ENV{HOME}/.cache)
endif()
set(unwritable 1)
if(QOXA_CACHE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory ${QOXA_CACHE}/qoxa-build
        RESULT_VARIABLE unwritable OUTPUT_QUIET ERROR_QUIET)
    if(NOT unwritable)
        execute_process(COMMAND ${CMAKE_COMMAND} -E touch ${QOXA_CACHE}/qoxa-build/.written
            RESULT_VARIABLE unwritable OUTPUT_QUIET ERROR_QUIET)
    endif()
endif()
find_program(QOXA_CCACHE ccache)
if(unwritable)
    message(STATUS "The cache folder '${QOXA_CACHE}' cannot be written: the build keeps its precompiled headers "
        "itself and compiles without a cache")
    set(QOXA_CACHE ${CMAKE_BINARY_DIR}/cache)
elseif(QOXA_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_MAXSIZE=15G CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${QOXA_CCACHE})
endif()

# Precompiles cmake/<header> outside the checkout, under a name made of all that shapes it, so that every
# checkout passes the same file to the compiler and shares its cache. Further arguments are extra flags.
function(qoxa_precompile target header)
    set(cache ${QOXA_CACHE})
    file(READ ${CMAKE_SOURCE_DIR}/cmake/Standard.pch.h text)
    if(NOT header STREQUAL Standard.pch.h)
        file(READ ${CMAKE_SOURCE_DIR}/cmake/${header} more)
        string(APPEND text "${more}")
    endif()
    string(SHA1 hash "${text} ${QOXA_FLAGS} ${ARGN} ${QOXA_HEADER_PACKAGES}")
    set(folder ${cache}/qoxa-build/${hash})

    file(LOCK ${folder} DIRECTORY GUARD FUNCTION)
    if(NOT EXISTS ${folder}/all.pch)
        file(WRITE ${folder}/all.h "${text}")
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${QOXA_FLAGS} ${ARGN} -fpch-instantiate-templates
            -Xclang -fno-pch-timestamp -x c++-header ${folder}/all.h -o ${folder}/all.pch
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/${header} ${folder}/all.pch)
    set_target_properties(${target} PROPERTIES QOXA_PCH ${folder}/all.pch)
endfunction()

# A build for playing alone has no test library.
execute_process(COMMAND dpkg-query -W clang-19 libstdc++-12-dev libc6-dev linux-libc-dev libfmt-dev libgtest-dev
    OUTPUT_VARIABLE QOXA_HEADER_PACKAGES ERROR_QUIET)
