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

if(WIN32)
    # Wine and its X display start before the first test and end after the last.
    add_test(NAME start_wine COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start)
    add_test(NAME stop_wine COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
    set_tests_properties(start_wine PROPERTIES FIXTURES_SETUP wine)
    set_tests_properties(stop_wine PROPERTIES FIXTURES_CLEANUP wine)
    # A Wine session of its own, whose server and display it ends as a crash would.
    add_test(NAME wine_session_test COMMAND ${PROJECT_SOURCE_DIR}/scripts/lib/wine_session_test
        ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_BINARY_DIR}/wine_session_test)

    # The simulated camera is a Linux program, so it needs a build of its own with this machine's compiler.
    include(ExternalProject)
    ExternalProject_Add(linux_camera_server
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${CMAKE_BINARY_DIR}/linux
        CMAKE_ARGS -DBUILD_TESTING=OFF
        BUILD_COMMAND ${CMAKE_COMMAND} --build . --target camera_server
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
        EXCLUDE_FROM_ALL ON)
endif()

# sivo_add_test(NAME SOURCES file... [LIBRARIES target...] [NEEDS_CAMERA] [NEEDS_DISPLAY])
#
# The program runs in bin/, beside the libraries. The options matter on Windows only:
#   NEEDS_CAMERA   a simulated camera of its own answers on COM1 (on Linux a test serves one in process)
#   NEEDS_DISPLAY  it has the X display to itself, so that no other program takes the focus
function(sivo_add_test name)
    cmake_parse_arguments(ARG "NEEDS_CAMERA;NEEDS_DISPLAY" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} gmock_main)
    set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

    if(NOT WIN32)
        # A test that forgets its private registry must still not reach the user's settings.
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
            WORKING_DIRECTORY ${bin} PROPERTIES ENVIRONMENT SIVO_REGISTRY=/dev/null)
        return()
    endif()

    # Starting a process under Wine takes seconds, so a program runs all its tests in one.
    set(command ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
    set(resources "")
    if(ARG_NEEDS_CAMERA)
        add_dependencies(${name} linux_camera_server)
        list(PREPEND command ${PROJECT_SOURCE_DIR}/scripts/with-camera ${CMAKE_BINARY_DIR}/linux/bin/camera_server --)
        list(APPEND resources COM1)
    endif()
    if(ARG_NEEDS_DISPLAY)
        list(APPEND resources display)
    endif()
    add_test(NAME ${name} COMMAND ${command} WORKING_DIRECTORY ${bin})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK "${resources}")
endfunction()
