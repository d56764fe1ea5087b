# The version is said once, in project(); the newest entry of CHANGELOG.md must name it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG.md" argop_released REGEX "^## \\[[0-9]")
list(APPEND argop_released "(none)")
list(GET argop_released 0 argop_newest)
if(NOT argop_newest MATCHES "^## \\[([^]]+)\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
    message(FATAL_ERROR "CHANGELOG.md: the newest entry, \"${argop_newest}\", is not of the form "
                        "\"## [VERSION] - YYYY-MM-DD\".")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "CHANGELOG.md: the newest entry is for ${CMAKE_MATCH_1}, but the project's "
                        "version is ${PROJECT_VERSION}. Add an entry \"## [${PROJECT_VERSION}] - DATE\" "
                        "to CHANGELOG.md, or correct VERSION in CMakeLists.txt.")
endif()
