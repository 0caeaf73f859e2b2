# Compiler and linker settings shared by every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/norvane)

if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

include_directories(${PROJECT_SOURCE_DIR})

# Scripts can see the last bit of a floating-point result, so multiplications and additions are never fused.
add_compile_options(-ffp-contract=off -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # These depend on the optimiser, and g++ 12 raises them falsely inside the standard containers.
    add_compile_options(-Werror -Wno-maybe-uninitialized -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow
                        -Wno-stringop-overread -Wno-free-nonheap-object -Wno-use-after-free -Wno-dangling-pointer)
endif()

# The program to install (`./dev release`) is built twice with clang: first with counters, which the training runs
# write where LLVM_PROFILE_FILE names, then from their merged profile NORVANE_PROFILE_USE, which lays out branches and
# chooses what to inline by what those runs did, with the whole program optimised across its files at the link
# (ThinLTO). Code that the training never ran is set apart as cold, but its calls are inlined as in an ordinary build
# (below). What is compiled does not name the checkout's folder (a function of a file's own is counted under the
# file's place below it), so that an object that the compiler cache hands from another checkout counts into this one's
# training and matches its profile.
option(NORVANE_PROFILE_GENERATE "Build with counters that the program writes where LLVM_PROFILE_FILE names" OFF)
set(NORVANE_PROFILE_USE "" CACHE FILEPATH "Build from this merged profile, optimised across files at the link")
if((NORVANE_PROFILE_GENERATE OR NORVANE_PROFILE_USE) AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "A build from a profile needs clang")
endif()
string(REGEX MATCHALL "/" source_folder_depth "${PROJECT_SOURCE_DIR}/")
list(LENGTH source_folder_depth source_folder_depth)
set(profile_names "SHELL:-mllvm -static-func-strip-dirname-prefix=${source_folder_depth}")
if(NORVANE_PROFILE_GENERATE)
    # The program counts on several threads; atomic counts keep them whole.
    add_compile_options(-fprofile-generate -fprofile-update=atomic ${profile_names})
    add_link_options(-fprofile-generate)
elseif(NORVANE_PROFILE_USE)
    # Code that changed since the training, or that it never reached (tests, tools), is no error.
    add_compile_options(-fprofile-use=${NORVANE_PROFILE_USE} ${profile_names} -flto=thin -Wno-profile-instr-out-of-date
                        -Wno-profile-instr-unprofiled -Wno-profile-instr-missing -Wno-backend-plugin)
    # Code that the training never ran counts as cold, and a call there is inlined only when the callee is tiny, so a
    # kind of script that the training lacks (a recursive command, say) would keep even a value slot's copy and release
    # out of line and run slower than with no profile at all. Such calls are inlined as an ordinary build's are (its
    # threshold is 225), at the compile and again at the link.
    set(untrained_call_inlining 225)
    add_compile_options("SHELL:-mllvm -inline-cold-callsite-threshold=${untrained_call_inlining}")
    add_link_options(LINKER:-mllvm,-inline-cold-callsite-threshold=${untrained_call_inlining})
    # The linker must read the compiler's own bitcode, so it is of the compiler's version. The link's optimisations
    # are kept between builds, so that a change of one file optimises few of them again; the cache's keys leave out
    # the settings above, so its folder is named for them.
    string(REGEX MATCH "^[0-9]+" clang_major ${CMAKE_CXX_COMPILER_VERSION})
    find_program(LLD NAMES ld.lld-${clang_major} REQUIRED)
    add_link_options(--ld-path=${LLD} -flto=thin
                     LINKER:--thinlto-cache-dir=${CMAKE_BINARY_DIR}/thin_lto_cache-inline-${untrained_call_inlining})
endif()

if(NORVANE_SANITIZE OR NORVANE_FUZZ)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize=vptr -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_compile_definitions(NORVANE_SANITIZE)
    add_link_options(-fsanitize=address,undefined)
endif()
if(NORVANE_THREAD_SANITIZE)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_compile_definitions(NORVANE_THREAD_SANITIZE)
    add_link_options(-fsanitize=thread)
endif()
if(NORVANE_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # These settings let checkouts in different folders share one cache, precompiled header included. A header changed
    # while a file that includes it compiles (a checkout moved during a build) keeps that object out of the cache, as
    # ccache does by default: kept, it would be handed to every later build of the new header.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD AND NOT NORVANE_PROFILE_USE)
    add_link_options(-fuse-ld=mold)
endif()
add_link_options(LINKER:--as-needed)

# Thin archives refer to the object files instead of copying them.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcTS <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qTS <TARGET> <OBJECTS>")
