# Whether the tests are built: they need GoogleTest and, in a cross build, an emulator that runs them.
#
# BUILD_TESTING as given (command line, cache, presets) wins: ON makes a missing piece a configure error, OFF leaves
# the tests out. Unsaid, each configure chooses by what is installed, and keeps its choice out of the cache, so that
# GoogleTest installed later turns the tests on.
set(ARGOP_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest sources, built when no installed GoogleTest fits the target")
# Wine makes the prefix that the toolchain names, not the folders above it (the presets' is in the source's build/).
if(ARGOP_WINEPREFIX AND CMAKE_CROSSCOMPILING_EMULATOR)
    get_filename_component(argop_wine_parent "${ARGOP_WINEPREFIX}" DIRECTORY)
    file(MAKE_DIRECTORY "${argop_wine_parent}")
endif()

set(argop_testing_missing "")
if(NOT DEFINED CACHE{BUILD_TESTING} OR BUILD_TESTING)
    if(NOT CMAKE_CROSSCOMPILING)
        find_package(GTest 1.10 QUIET)
    endif()
    if(NOT GTest_FOUND AND NOT EXISTS "${ARGOP_GOOGLETEST_SOURCE}/CMakeLists.txt" AND CMAKE_CROSSCOMPILING)
        string(CONCAT argop_testing_missing "GoogleTest's sources were not found in ${ARGOP_GOOGLETEST_SOURCE} "
                      "(Debian and Ubuntu: sudo apt-get install googletest)")
    elseif(NOT GTest_FOUND AND NOT EXISTS "${ARGOP_GOOGLETEST_SOURCE}/CMakeLists.txt")
        string(CONCAT argop_testing_missing "GoogleTest was not found (Debian and Ubuntu: sudo apt-get install "
                      "libgtest-dev; MSYS2: pacman -S mingw-w64-ucrt-x86_64-gtest)")
    elseif(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
        set(argop_emulator "qemu-user was not found (Debian: sudo apt-get install qemu-user)")
        # A 32-bit Windows program runs under wine32, a package of Debian's i386 architecture.
        set(argop_wine "wine64")
        if(CMAKE_SIZEOF_VOID_P EQUAL 4)
            set(argop_wine "wine32:i386, after sudo dpkg --add-architecture i386 && sudo apt-get update")
        endif()
        if(WIN32)
            set(argop_emulator "Wine was not found (Debian: sudo apt-get install wine ${argop_wine})")
        endif()
        set(argop_testing_missing "running the tests of this cross build needs an emulator, and ${argop_emulator}")
    endif()
endif()

if(argop_testing_missing AND DEFINED CACHE{BUILD_TESTING})
    message(FATAL_ERROR "The tests were asked for, but ${argop_testing_missing}. "
                        "Install it, or configure with -DBUILD_TESTING=OFF.")
elseif(argop_testing_missing)
    message(STATUS "Tests left out: ${argop_testing_missing}")
    set(BUILD_TESTING OFF)
elseif(NOT DEFINED CACHE{BUILD_TESTING})
    set(BUILD_TESTING ON)
endif()
# CTest's option() leaves the normal variable BUILD_TESTING as it stands (policy CMP0077), with no cache entry.
include(CTest)
