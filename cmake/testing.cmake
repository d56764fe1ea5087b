# Whether the tests are built: they need GoogleTest and, in a cross build, an emulator that runs them.
#
# BUILD_TESTING given on the command line (or in the cache, as the presets
# give it) is what the user said, and it always wins: ON makes a missing
# piece a configure error, OFF leaves the tests out. When nothing was said,
# each configure chooses by what is installed, says so in one line when the
# tests are left out, and keeps its choice out of the cache, so that
# installing GoogleTest later turns the tests on.
set(ARGOP_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest sources, built when no installed GoogleTest fits the target")

if(NOT DEFINED CACHE{BUILD_TESTING})
    set(argop_testing auto)
elseif(BUILD_TESTING)
    set(argop_testing ON)
else()
    set(argop_testing OFF)
endif()

if(CMAKE_HOST_WIN32)
    set(argop_gtest_hint "with vcpkg: set VCPKG_ROOT and configure with the msvc preset, whose vcpkg toolchain installs what vcpkg.json names")
else()
    set(argop_gtest_hint "Debian and Ubuntu: sudo apt-get install libgtest-dev")
endif()

set(argop_testing_missing "")
if(NOT argop_testing STREQUAL "OFF")
    if(NOT CMAKE_CROSSCOMPILING)
        find_package(GTest 1.10 QUIET)
    endif()
    if(NOT GTest_FOUND AND NOT EXISTS "${ARGOP_GOOGLETEST_SOURCE}/CMakeLists.txt")
        if(CMAKE_CROSSCOMPILING)
            set(argop_testing_missing
                "GoogleTest's sources were not found in ${ARGOP_GOOGLETEST_SOURCE} (Debian and Ubuntu: sudo apt-get install googletest)")
        else()
            set(argop_testing_missing "GoogleTest was not found (${argop_gtest_hint})")
        endif()
    elseif(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
        if(WIN32)
            # A 64-bit program runs under wine64; a 32-bit one needs wine32,
            # a package of Debian's i386 architecture.
            if(CMAKE_SIZEOF_VOID_P EQUAL 8)
                set(argop_wine_package "wine64")
            else()
                set(argop_wine_package "wine32:i386, after sudo dpkg --add-architecture i386 && sudo apt-get update")
            endif()
            set(argop_emulator "Wine was not found (Debian: sudo apt-get install wine ${argop_wine_package})")
        else()
            set(argop_emulator "qemu-user was not found (Debian: sudo apt-get install qemu-user)")
        endif()
        set(argop_testing_missing "running the tests of this cross build needs an emulator, and ${argop_emulator}")
    endif()
endif()

if(argop_testing STREQUAL "ON" AND argop_testing_missing)
    message(FATAL_ERROR "The tests were asked for, but ${argop_testing_missing}. "
                        "Install it, or configure with -DBUILD_TESTING=OFF.")
elseif(argop_testing STREQUAL "auto")
    if(argop_testing_missing)
        message(STATUS "Tests left out: ${argop_testing_missing}")
        set(BUILD_TESTING OFF)
    else()
        set(BUILD_TESTING ON)
    endif()
endif()

# A normal variable BUILD_TESTING stands; CTest's option() leaves it alone
# (policy CMP0077) and adds no cache entry of its own.
include(CTest)
