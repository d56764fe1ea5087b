# Run by the target corresponding-source (cmake -P): the complete corresponding source of each LGPL component of a static program, fetched beside the release files, and then the held-back release files that owe it moved into the release.
#
# -D RECORD=FILE   the record of the link (cmake/link-record.cmake)
# -D OUT=FOLDER    where the sources go: one folder a source package and
#                  version, SOURCE_VERSION/, shared by every target that
#                  links that version
# -D WORK=FOLDER   apt's lists and cache for the fetch
# -D DIR=FOLDER    the package folder; empty: nothing is published
# -D HELD=FOLDER   where the release files wait for their sources
# -D SOURCES=FILE  a sources list to fetch from in place of the machine's
#                  archives (a local archive, as a test gives one)
#
# The source is the Debian source package of exactly the version linked:
# its .dsc and the files that it names; for a cross package, also the
# source package that built it (cross-toolchain-base, whose scripts build
# the cross C library out of glibc's source), as the record's BUILT names
# it. apt-get fetches each with a sources list of this build's own, made
# from the machine's (each "deb" entry as a "deb-src" one, with the same
# archive, suites, components and key), so the machine's apt configuration
# is left alone and no archive is written into the project. Debian's
# archive keeps each version that a package's Built-Using names. Every file
# is then checked against the .dsc's SHA-256. A component is fetched for
# when its licence names the LGPL, alone or with others.
#
# Then each tarball in HELD whose own notices name sources that are all
# in the package folder, whole, moves there with its checksum, SBOM and
# debug file; any other stays, and is named.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/component-record.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/release-sources.cmake")

# The held-back release files whose sources are beside them, published.
function(argop_publish)
    if(NOT DIR)
        return()
    endif()
    file(GLOB held "${HELD}/*.tar.gz")
    foreach(tarball IN LISTS held)
        get_filename_component(name "${tarball}" NAME)
        argop_release_refusal("${tarball}" "${DIR}" why "${WORK}/notices")
        if(why)
            message(STATUS "Held back in ${HELD}: ${why}")
            continue()
        endif()
        string(REGEX REPLACE "\\.tar\\.gz$" "" top "${name}")
        foreach(companion IN ITEMS "${name}" "${name}.sha256" "${name}.spdx.json" "${top}.debug" "${top}.debug.sha256")
            if(EXISTS "${HELD}/${companion}")
                file(RENAME "${HELD}/${companion}" "${DIR}/${companion}")
            endif()
        endforeach()
        message(STATUS "${DIR}/${name}: published, with its source beside it")
    endforeach()
    file(GLOB left "${HELD}/*")
    list(FILTER left EXCLUDE REGEX "/_CPack_Packages$")
    if(NOT left)
        file(REMOVE_RECURSE "${HELD}")
    endif()
endfunction()

file(STRINGS "${RECORD}" components)
set(wanted "")
foreach(line IN LISTS components)
    argop_component_read("${line}")
    if(component_link STREQUAL "static" AND component_licence MATCHES "LGPL")
        list(APPEND wanted "${component_source}=${component_version}")
        if(NOT component_built STREQUAL "-")
            string(REPLACE " " ";" built "${component_built}")
            list(APPEND wanted ${built})
        endif()
    endif()
endforeach()
list(REMOVE_DUPLICATES wanted)
if(NOT wanted)
    message(STATUS "The program holds no LGPL component: no source to fetch")
    argop_publish()
    return()
endif()

# The machine's archives, as deb-src entries, or the list given.
set(entries "")
set(stanzas "")
if(SOURCES)
    file(READ "${SOURCES}" entries)
    set(lists "")
    set(deb822 "")
else()
    file(GLOB lists /etc/apt/sources.list /etc/apt/sources.list.d/*.list)
    file(GLOB deb822 /etc/apt/sources.list.d/*.sources)
endif()
foreach(list IN LISTS lists)
    file(STRINGS "${list}" lines REGEX "^[ \t]*deb[ \t]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*deb[ \t]+" "deb-src " line "${line}")
        string(APPEND entries "${line}\n")
    endforeach()
endforeach()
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
            message(FATAL_ERROR "The source of ${source} ${version}, which the program holds under the LGPL (or which "
                                "built what it holds), could not be fetched from the archives that this machine's apt names; the "
                                "release files may not be published without it:\n${said}")
        endif()
        # apt links what a local archive holds: the release holds copies.
        file(GLOB fetched "${folder}.part/*")
        foreach(file IN LISTS fetched)
            if(IS_SYMLINK "${file}")
                file(REAL_PATH "${file}" real)
                file(REMOVE "${file}")
                file(COPY_FILE "${real}" "${file}")
            endif()
        endforeach()
        file(REMOVE_RECURSE "${folder}")
        file(RENAME "${folder}.part" "${folder}")
        file(GLOB dsc "${folder}/*.dsc")
    endif()
    # The files that the .dsc names, each with its SHA-256.
    argop_source_whole("${folder}" why count)
    if(why)
        message(FATAL_ERROR "${why}: the source of ${source} ${version} is refused.")
    endif()
    message(STATUS "${folder}: the .dsc and the ${count} files that it names, each with its SHA-256")
endforeach()
argop_publish()
