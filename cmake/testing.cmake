# Whether the tests are built: they need GoogleTest and, in a cross build, an emulator that runs them.
#
# A plain configure builds them when what they need is there, and otherwise
# leaves them out with one line saying why. Asking for them, as the presets
# do with -DBUILD_TESTING=ON, makes a missing piece a configure error.
set(ARGOP_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest sources, built when no installed GoogleTest fits the target")

# What was asked: ON, OFF, or nothing (auto). The value this file chose
# itself on an earlier run still counts as nothing asked.
if(NOT DEFINED CACHE{BUILD_TESTING}
   OR (DEFINED CACHE{ARGOP_TESTING_CHOSEN} AND "${BUILD_TESTING}" STREQUAL "${ARGOP_TESTING_CHOSEN}"))
    set(argop_testing auto)
elseif(BUILD_TESTING)
    set(argop_testing ON)
else()
    set(argop_testing OFF)
endif()

set(argop_testing_missing "")
if(NOT CMAKE_CROSSCOMPILING)
    find_package(GTest 1.10 QUIET)
endif()
if(NOT GTest_FOUND AND NOT EXISTS "${ARGOP_GOOGLETEST_SOURCE}/CMakeLists.txt")
    if(CMAKE_CROSSCOMPILING)
        set(argop_testing_missing
            "GoogleTest's sources were not found in ${ARGOP_GOOGLETEST_SOURCE} (Debian and Ubuntu: sudo apt-get install googletest)")
    else()
        set(argop_testing_missing
            "GoogleTest was not found (Debian and Ubuntu: sudo apt-get install libgtest-dev)")
    endif()
elseif(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(argop_testing_missing
        "running the tests of this cross build needs an emulator, and Wine was not found (Debian: sudo apt-get install wine wine32)")
endif()

if(argop_testing STREQUAL "ON" AND argop_testing_missing)
    message(FATAL_ERROR "The tests were asked for, but ${argop_testing_missing}. "
                        "Install it, or configure with -DBUILD_TESTING=OFF.")
elseif(argop_testing STREQUAL "auto")
    if(argop_testing_missing)
        message(STATUS "Tests left out: ${argop_testing_missing}")
        set(argop_testing OFF)
    else()
        set(argop_testing ON)
    endif()
    set(BUILD_TESTING ${argop_testing} CACHE BOOL "Build the tests" FORCE)
    set(ARGOP_TESTING_CHOSEN ${argop_testing} CACHE INTERNAL "")
endif()

include(CTest)
