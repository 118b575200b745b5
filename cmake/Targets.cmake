# How targets are declared. Sources are globbed, so adding a file needs no change here.

# Every .cpp file under the given folders.
function(qoxa_sources result)
    list(TRANSFORM ARGN APPEND /*.cpp)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(qoxa_common target)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools)
    target_compile_options(${target} PRIVATE "SHELL:-include-pch $<TARGET_PROPERTY:QOXA_PCH>")
    target_link_libraries(${target} PUBLIC PkgConfig::fmt)
    qoxa_precompile(${target} Standard.pch.h)
endfunction()

# Libraries are shared, so that a change relinks only its own, and classes that register themselves are kept.
function(qoxa_library target)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/empty.cpp CONTENT "")
    add_library(${target} SHARED ${ARGN} ${CMAKE_BINARY_DIR}/empty.cpp)
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    qoxa_common(${target})
endfunction()

function(qoxa_program target)
    add_executable(${target} ${ARGN})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    qoxa_common(${target})
endfunction()

# Walls a library in: it sees only the folders of src/ that are given (its own and those below it), through an
# include folder in the build tree that holds links to just those, so that a wrong include fails to compile.
function(qoxa_walls target)
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    file(MAKE_DIRECTORY ${root})
    foreach(folder IN LISTS ARGN)
        if(NOT IS_SYMLINK ${root}/${folder})
            file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
        endif()
    endforeach()
    set_target_properties(${target} PROPERTIES INCLUDE_DIRECTORIES ${root})
endfunction()

# Optimises a target in every preset, for number crunching that would crawl otherwise.
function(qoxa_optimise target)
    target_compile_options(${target} PRIVATE -O2)
    qoxa_precompile(${target} Standard.pch.h -O2)
endfunction()

# The library that tests and benchmarks of a folder stand on: the folder's own, or else the game's.
function(qoxa_library_for result folder)
    if(TARGET qoxa_${folder})
        set(${result} qoxa_${folder} PARENT_SCOPE)
    else()
        set(${result} qoxa_game PARENT_SCOPE)
    endif()
endfunction()

# The names of the current folder's subfolders that hold .cpp files.
function(qoxa_source_folders result)
    file(GLOB_RECURSE folders CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */*.cpp)
    list(TRANSFORM folders REPLACE "/.*" "")
    list(REMOVE_DUPLICATES folders)
    set(${result} ${folders} PARENT_SCOPE)
endfunction()
