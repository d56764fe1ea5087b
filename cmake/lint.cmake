# Targets that format and check the sources: format, format-check, tidy and cppcheck; their checks are also the tests lint.format, lint.tidy and lint.cppcheck (tests/CMakeLists.txt).
file(GLOB_RECURSE argop_lint_sources CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/src/*.h"
    "${PROJECT_SOURCE_DIR}/tests/*.cpp" "${PROJECT_SOURCE_DIR}/tests/*.h"
    "${PROJECT_SOURCE_DIR}/bench/*.c" "${PROJECT_SOURCE_DIR}/bench/*.cpp")
# clang-tidy reads each file as this build compiles it, from the compile commands: not the other platform's.
file(GLOB argop_program_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/*.cpp")
if(WIN32)
    list(FILTER argop_program_sources EXCLUDE REGEX "/platform_posix\\.cpp$")
else()
    list(FILTER argop_program_sources EXCLUDE REGEX "/platform_windows\\.cpp$")
endif()

find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
find_program(CLANG_TIDY NAMES clang-tidy clang-tidy-14)
find_program(CPPCHECK NAMES cppcheck)
if(CLANG_FORMAT)
    add_custom_target(format COMMAND "${CLANG_FORMAT}" -i ${argop_lint_sources} COMMENT "Formatting the sources" VERBATIM)
    set(argop_lint_format "${CLANG_FORMAT}" --dry-run --Werror ${argop_lint_sources})
    add_custom_target(format-check COMMAND ${argop_lint_format} COMMENT "Checking the format of the sources" VERBATIM)
endif()
if(CLANG_TIDY AND CMAKE_EXPORT_COMPILE_COMMANDS)
    set(argop_lint_tidy "${CLANG_TIDY}" -p "${PROJECT_BINARY_DIR}" --quiet ${argop_program_sources})
    add_custom_target(tidy COMMAND ${argop_lint_tidy} COMMENT "Running clang-tidy on the program" VERBATIM)
endif()
if(CPPCHECK)
    set(argop_lint_cppcheck "${CPPCHECK}" --enable=all --inconclusive --std=c++20 --error-exitcode=1
        --suppress=missingIncludeSystem --inline-suppr --quiet "${PROJECT_SOURCE_DIR}/src")
    add_custom_target(cppcheck COMMAND ${argop_lint_cppcheck} COMMENT "Running cppcheck on the program" VERBATIM)
endif()
