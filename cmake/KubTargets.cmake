# Shared build settings and the helpers every folder uses to add its targets.
# Libraries and test programs pick up their sources by glob, so adding a file needs no CMake edit.

set(KUB_ROOT ${CMAKE_SOURCE_DIR})

add_library(kub_options INTERFACE)
target_compile_options(kub_options INTERFACE -Wall -Wextra)
if(KUB_WERROR)
    target_compile_options(kub_options INTERFACE -Werror)
endif()
# Only the shared headers are visible to everyone; each source folder's own headers stay private to it.
target_include_directories(kub_options INTERFACE ${KUB_ROOT}/Common/Header)

# The test trees link a few hundred programs, each with most of the player in it: lld links them in a fraction of
# the time the default linker takes. The product's own builds keep the default.
option(KUB_LLD "Link with lld" OFF)
if(KUB_LLD)
    add_link_options(-fuse-ld=lld)
endif()

if(KUB_SANITIZE OR KUB_FUZZ)
    set(kub_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # Not part of gcc's "undefined": a NaN or out-of-range float converted to an integer.
        list(APPEND kub_san -fsanitize=float-cast-overflow)
    endif()
    add_compile_options(${kub_san})
    add_link_options(${kub_san})
endif()
if(KUB_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "KUB_FUZZ needs clang: configure with CC=clang CXX=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

function(kub_glob_sources out)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# kub_library(<name> [SHARED] [PUBLIC_HEADERS] [DEPS <targets...>]): one library from the *.cpp files of the current
# folder. The folder is a private include path; its include/ subfolder, when there is one, holds the library's public
# headers. With PUBLIC_HEADERS the whole folder is public: only libraries that are interfaces of their own (the
# platform stand-ins, the shims, test support) export it.
function(kub_library name)
    cmake_parse_arguments(ARG "SHARED;PUBLIC_HEADERS" "" "DEPS" ${ARGN})
    kub_glob_sources(sources)
    set(scope PRIVATE)
    if(ARG_PUBLIC_HEADERS)
        set(scope PUBLIC)
    endif()
    if(NOT sources)
        # A folder whose code has not arrived yet still gives a target to link against.
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE kub_options ${ARG_DEPS})
        if(ARG_PUBLIC_HEADERS)
            target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
        endif()
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include)
            target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
        endif()
        return()
    endif()
    if(ARG_SHARED)
        add_library(${name} SHARED ${sources})
    else()
        add_library(${name} STATIC ${sources})
    endif()
    target_link_libraries(${name} PUBLIC kub_options ${ARG_DEPS})
    target_include_directories(${name} ${scope} ${CMAKE_CURRENT_SOURCE_DIR})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include)
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    endif()
endfunction()

# The player library, kub_player: one static library that every player part joins as it is added, wherever that
# happens, so no part can be left out by the order of the folders. The player class spans the parts, and its header
# includes headers of several of them: each part's include/ subfolder is visible to every part and to every user
# of the player (kub_player_headers).
add_library(kub_player STATIC)
add_library(kub_player_headers INTERFACE)

# kub_player_part(<name> [DEPS <targets...>]): the *.cpp files of the current folder as an OBJECT library that joins
# kub_player. The folder is a private include path; its include/ subfolder is shared with the other parts.
function(kub_player_part name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include)
        target_include_directories(kub_player_headers INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    endif()
    kub_glob_sources(sources)
    if(NOT sources)
        return()
    endif()
    add_library(${name} OBJECT ${sources})
    target_link_libraries(${name} PUBLIC kub_options kub_player_headers kub_reader ${ARG_DEPS})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    # Linked directly, an object library gives kub_player its objects; its users get only its usage requirements.
    target_link_libraries(kub_player PUBLIC ${name})
endfunction()

# A test file's own code only drives what it tests, and GoogleTest's header is a large share of its compile time:
# KUB_TEST_FLAGS (scripts/test: -O0) compiles the test, fuzz and benchmark programs' own sources without the tree's
# optimisation, and one precompiled header of GoogleTest and the common standard headers, made once per tree, serves
# every test program.
set(KUB_TEST_FLAGS "" CACHE STRING "Compile flags for the test, fuzz and benchmark programs' own sources")

# kub_test_pch(): the target that owns the test programs' precompiled header. Its flags are those of a test program.
function(kub_test_pch)
    set(src ${CMAKE_CURRENT_BINARY_DIR}/kub_test_pch.cpp)
    file(CONFIGURE OUTPUT ${src} CONTENT "// Owns the precompiled header the test programs share.\n")
    add_executable(kub_test_pch ${src})
    target_link_libraries(kub_test_pch PRIVATE kub_options GTest::gtest_main)
    target_compile_options(kub_test_pch PRIVATE ${KUB_TEST_FLAGS})
    target_precompile_headers(kub_test_pch PRIVATE <gtest/gtest.h> <algorithm> <cmath> <cstdint> <cstdlib> <cstring>
                              <fstream> <functional> <map> <memory> <sstream> <string> <vector>)
endfunction()

# kub_tests(DEPS <targets...>): one GoogleTest program per *Test.cpp of the current folder, registered with CTest.
function(kub_tests)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
    foreach(src ${tests})
        get_filename_component(name ${src} NAME_WE)
        add_executable(${name} ${src})
        target_link_libraries(${name} PRIVATE ${ARG_DEPS} kub_testsupport GTest::gtest_main)
        target_compile_options(${name} PRIVATE ${KUB_TEST_FLAGS})
        if(TARGET kub_test_pch)
            target_precompile_headers(${name} REUSE_FROM kub_test_pch)
        endif()
        # One CTest entry per program: starting a process (and a sanitizer runtime) for each case cost many times
        # more than the cases themselves. A player saves the user's settings when it goes: tests keep theirs in the
        # build tree, never in $HOME. Brief output lists only the failing cases.
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES TIMEOUT 900
                             ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/config;GTEST_BRIEF=1")
    endforeach()
endfunction()
