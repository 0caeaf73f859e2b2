# Helpers for the build files of the folders. Sources are found by their place, so adding a file needs no edit.

# One precompiled header of the standard library serves every target.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/standard_headers.cpp CONTENT "")
add_library(standard_headers OBJECT ${CMAKE_BINARY_DIR}/standard_headers.cpp)
target_precompile_headers(standard_headers PRIVATE
    <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <limits> <map> <memory> <optional> <span>
    <string> <string_view> <tuple> <unordered_map> <utility> <variant> <vector>)

# norvane_add_sources(TARGET FOLDER... [EXCEPT REGEX]): compiles every .cpp file below the folders into the target.
function(norvane_add_sources target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" EXCEPT "")
    foreach(folder ${arg_UNPARSED_ARGUMENTS})
        get_filename_component(folder ${folder} ABSOLUTE)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/*.cpp)
        if(arg_EXCEPT)
            list(FILTER sources EXCLUDE REGEX ${arg_EXCEPT})
        endif()
        target_sources(${target} PRIVATE ${sources})
    endforeach()
endfunction()

# norvane_add_library(NAME FOLDER... [EXCEPT REGEX]): a library that is always linked whole. Statements, functions and
# properties register themselves and modules bind functions by name, so the linker cannot tell what is unused.
function(norvane_add_library name)
    add_library(${name}_code STATIC ${CMAKE_BINARY_DIR}/standard_headers.cpp)
    norvane_add_sources(${name}_code ${ARGN})
    target_precompile_headers(${name}_code REUSE_FROM standard_headers)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE $<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_code>)
endfunction()

# norvane_use(NAME DEPENDENCY...): the library NAME calls these other libraries of ours or imported targets.
function(norvane_use name)
    target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()

# norvane_use_packages(NAME MODULE...): the library NAME calls these pkg-config modules. Their headers are treated as
# system headers and are visible to that library alone.
function(norvane_use_packages name)
    string(MAKE_C_IDENTIFIER "${name}_${ARGN}" found)
    pkg_check_modules(${found} REQUIRED ${ARGN})
    target_include_directories(${name}_code SYSTEM PRIVATE ${${found}_INCLUDE_DIRS})
    target_link_libraries(${name} INTERFACE ${${found}_LINK_LIBRARIES})
endfunction()

# norvane_use_deferred_libraries(NAME): the library NAME calls the drawing and image libraries of
# deferred_libraries/, which are loaded when one of their functions is first called.
function(norvane_use_deferred_libraries name)
    target_link_libraries(${name}_code PRIVATE deferred_libraries)
    target_link_libraries(${name} INTERFACE deferred_libraries)
endfunction()

# norvane_add_program(NAME SOURCE...): an executable whose exported functions plug-ins and modules can bind.
function(norvane_add_program name)
    add_executable(${name} ${ARGN})
    target_link_options(${name} PRIVATE -rdynamic)
endfunction()

# norvane_add_module(NAME PACKAGE...): the loadable module lib/norvane/NAME.so, from the files below the current folder
# and these pkg-config modules. It may import nothing from the program, and is built whenever the program is.
function(norvane_add_module name)
    add_library(${name}_module MODULE)
    norvane_add_sources(${name}_module .)
    set_target_properties(${name}_module PROPERTIES PREFIX "" OUTPUT_NAME ${name})
    pkg_check_modules(${name}_packages REQUIRED ${ARGN})
    target_include_directories(${name}_module SYSTEM PRIVATE ${${name}_packages_INCLUDE_DIRS})
    target_link_libraries(${name}_module PRIVATE ${${name}_packages_LINK_LIBRARIES})
    if(NOT NORVANE_SANITIZE AND NOT NORVANE_THREAD_SANITIZE AND NOT NORVANE_FUZZ)
        target_link_options(${name}_module PRIVATE LINKER:--no-undefined)
    endif()
    add_dependencies(norvane ${name}_module)
    install(TARGETS ${name}_module LIBRARY DESTINATION lib/norvane)
endfunction()
