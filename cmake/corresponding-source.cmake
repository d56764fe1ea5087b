# Run by the target corresponding-source (cmake -P): the complete corresponding source of each LGPL component of a static program, fetched beside the release files.
#
# -D RECORD=FILE  the record of the link (cmake/link-record.cmake)
# -D OUT=FOLDER   where the sources go: one folder a source package and
#                 version, SOURCE_VERSION/, shared by every target that
#                 links that version
# -D WORK=FOLDER  apt's lists and cache for the fetch
#
# The source is the Debian source package of exactly the version linked:
# its .dsc and the files that it names. apt-get fetches it with a sources
# list of this build's own, made from the machine's (each "deb" entry as a
# "deb-src" one, with the same archive, suites, components and key), so the
# machine's apt configuration is left alone and no archive is written into
# the project. Debian's archive keeps each version that a package's
# Built-Using names. Every file is then checked against the .dsc's SHA-256.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/component-record.cmake")

file(STRINGS "${RECORD}" components)
set(wanted "")
foreach(line IN LISTS components)
    argop_component_read("${line}")
    if(component_link STREQUAL "static" AND component_licence MATCHES "LGPL")
        list(APPEND wanted "${component_source}=${component_version}")
    endif()
endforeach()
if(NOT wanted)
    message(STATUS "The program holds no LGPL component: no source to fetch")
    return()
endif()

# The machine's archives, as deb-src entries.
set(entries "")
file(GLOB lists /etc/apt/sources.list /etc/apt/sources.list.d/*.list)
foreach(list IN LISTS lists)
    file(STRINGS "${list}" lines REGEX "^[ \t]*deb[ \t]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*deb[ \t]+" "deb-src " line "${line}")
        string(APPEND entries "${line}\n")
    endforeach()
endforeach()
set(stanzas "")
file(GLOB deb822 /etc/apt/sources.list.d/*.sources)
foreach(file IN LISTS deb822)
    file(READ "${file}" text)
    # One list item a stanza: they are parted by blank lines.
    string(REPLACE ";" "\\;" text "${text}")
    string(REGEX REPLACE "\n[ \t]*\n" ";" stanza_list "${text}")
    foreach(stanza IN LISTS stanza_list)
        if(stanza MATCHES "(^|\n)Types:[^\n]*[ \t]deb([ \t]|\n|$)" OR stanza MATCHES "(^|\n)Types:[ \t]*deb([ \t]|\n|$)")
            string(REGEX REPLACE "(^|\n)#[^\n]*" "" stanza "${stanza}")
            string(REGEX REPLACE "(^|\n)Types:[^\n]*" "\\1Types: deb-src" stanza "${stanza}")
            string(STRIP "${stanza}" stanza)
            string(APPEND stanzas "${stanza}\n\n")
        endif()
    endforeach()
endforeach()
if(entries STREQUAL "" AND stanzas STREQUAL "")
    message(FATAL_ERROR "This machine's apt sources name no Debian archive to fetch ${wanted} from.")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/parts" "${WORK}/lists/partial" "${WORK}/cache/archives/partial")
file(WRITE "${WORK}/sources.list" "${entries}")
file(WRITE "${WORK}/parts/machine.sources" "${stanzas}")
set(apt apt-get -q -o "Dir::Etc::sourcelist=${WORK}/sources.list" -o "Dir::Etc::sourceparts=${WORK}/parts"
        -o "Dir::State::Lists=${WORK}/lists" -o "Dir::Cache=${WORK}/cache" -o "APT::Sandbox::User=root")
execute_process(COMMAND ${apt} update RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed)
    message(FATAL_ERROR "apt-get update of the source indexes failed:\n${said}")
endif()

foreach(package IN LISTS wanted)
    string(REPLACE "=" ";" parts "${package}")
    list(GET parts 0 source)
    list(GET parts 1 version)
    set(folder "${OUT}/${source}_${version}")
    file(GLOB dsc "${folder}/*.dsc")
    if(NOT dsc)
        file(REMOVE_RECURSE "${folder}.part")
        file(MAKE_DIRECTORY "${folder}.part")
        execute_process(COMMAND ${apt} source --download-only "${package}" WORKING_DIRECTORY "${folder}.part"
                        RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
        file(GLOB dsc "${folder}.part/*.dsc")
        if(failed OR NOT dsc)
            file(REMOVE_RECURSE "${folder}.part")
            # No empty folder is left to pass for the source.
            file(GLOB left "${OUT}/*")
            if(NOT left)
                file(REMOVE_RECURSE "${OUT}")
            endif()
            message(FATAL_ERROR "The source of ${source} ${version}, which the program holds under the LGPL, "
                                "could not be fetched from the archives that this machine's apt names; the "
                                "release files may not be published without it:\n${said}")
        endif()
        file(REMOVE_RECURSE "${folder}")
        file(RENAME "${folder}.part" "${folder}")
        file(GLOB dsc "${folder}/*.dsc")
    endif()
    # The files that the .dsc names, each with its SHA-256.
    file(STRINGS "${dsc}" lines)
    set(in_sums OFF)
    set(count 0)
    foreach(line IN LISTS lines)
        if(line MATCHES "^Checksums-Sha256:")
            set(in_sums ON)
        elseif(in_sums AND line MATCHES "^ ([0-9a-f]+) [0-9]+ (.+)$")
            set(sum "${CMAKE_MATCH_1}")
            set(name "${CMAKE_MATCH_2}")
            if(NOT EXISTS "${folder}/${name}")
                message(FATAL_ERROR "${dsc} names ${name}, which was not fetched")
            endif()
            file(SHA256 "${folder}/${name}" got)
            if(NOT got STREQUAL sum)
                message(FATAL_ERROR "${folder}/${name} does not have the SHA-256 that ${dsc} gives")
            endif()
            math(EXPR count "${count} + 1")
        elseif(in_sums)
            set(in_sums OFF)
        endif()
    endforeach()
    if(count EQUAL 0)
        message(FATAL_ERROR "${dsc} names no file with its SHA-256")
    endif()
    message(STATUS "${folder}: the .dsc and the ${count} files that it names, each with its SHA-256")
endforeach()
