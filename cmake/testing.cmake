# GoogleTest, built from source so that it shares our compiler and sanitizers, and sivo_add_test.

set(SIVO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
block()
    get_directory_property(our_options COMPILE_OPTIONS)
    add_compile_options(-w)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${SIVO_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL SYSTEM)
    set_directory_properties(PROPERTIES COMPILE_OPTIONS "${our_options}")
endblock()
include(GoogleTest)

# sivo_add_test(NAME SOURCES file... [LIBRARIES target...])
function(sivo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} gmock_main)
    if(WIN32)
        # Starting a process under Wine takes seconds, so a program runs all its tests in one.
        add_test(NAME ${name} COMMAND ${name})
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)
    endif()
endfunction()
