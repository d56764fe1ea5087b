# Read by cpack for each package it makes: the components of each release file, its modes, and the file list of the source package.
# The configure's SOURCE_DATE_EPOCH, for rpmbuild, tar and the scripts
# that cpack runs, whatever this shell has.
if(NOT CPACK_ARGOP_SOURCE_DATE_EPOCH STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_ARGOP_SOURCE_DATE_EPOCH}")
endif()

# The tarball carries the static program, where there is one, and its
# record names what that holds.
if(CPACK_GENERATOR STREQUAL "TGZ" AND CPACK_ARGOP_STATIC_COMPONENTS)
    set(CPACK_ARGOP_COMPONENTS "${CPACK_ARGOP_STATIC_COMPONENTS}")
endif()

# The tarball of a static program holds the C library: it is held back in
# a folder of its own beside the package folder, PACKAGES-unpublished,
# which nothing lists or signs, until corresponding-source has put the
# source that its notices name in the package folder and moves it there
# (cmake/corresponding-source.cmake). A copy that an earlier run published
# is not this one: it goes.
if(CPACK_GENERATOR STREQUAL "TGZ" AND NOT CPACK_INSTALLED_DIRECTORIES AND CPACK_ARGOP_TARBALL_PROGRAM STREQUAL "static")
    foreach(argop_file IN ITEMS .tar.gz .tar.gz.sha256 .tar.gz.spdx.json .debug .debug.sha256)
        file(REMOVE "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}${argop_file}")
    endforeach()
    set(CPACK_PACKAGE_DIRECTORY "${CPACK_ARGOP_UNPUBLISHED_DIRECTORY}")
endif()

# What the program statically holds, from the record of its link
# (cmake/link-record.cmake): the source packages that Debian Policy 7.8
# asks for in Built-Using, and their licences in the RPM's. CPack has no
# variable for Built-Using; it writes the control file's fields one a
# line, so the field goes in after the section's value.
if(CPACK_ARGOP_COMPONENTS AND NOT CPACK_INSTALLED_DIRECTORIES)
    if(NOT EXISTS "${CPACK_ARGOP_COMPONENTS}")
        message(FATAL_ERROR "${CPACK_ARGOP_COMPONENTS}, the record of what the program holds, is missing: build argop first.")
    endif()
    file(STRINGS "${CPACK_ARGOP_COMPONENTS}" argop_components)
    set(argop_built_using "")
    include("${CMAKE_CURRENT_LIST_DIR}/provenance.cmake")
    foreach(argop_line IN LISTS argop_components)
        argop_component_read("${argop_line}")
        # Built-Using names Debian source packages; a file of the
        # builder's own is none.
        if(component_link STREQUAL "static" AND component_origin STREQUAL "debian")
            list(APPEND argop_built_using "${component_source} (= ${component_version})")
        endif()
    endforeach()
    argop_component_licences(CPACK_RPM_PACKAGE_LICENSE argop_unknown ${argop_components})
    if(argop_built_using)
        list(JOIN argop_built_using ", " argop_built_using)
        string(APPEND CPACK_DEBIAN_PACKAGE_SECTION "\nBuilt-Using: ${argop_built_using}")
    endif()
endif()
if(CPACK_INSTALLED_DIRECTORIES)
    # The source package: the files of the list, and the list itself, so
    # that a tree unpacked from it packs the same files again. In a git
    # work tree the list is what git tracks; an unpacked source package
    # brings its own. Names go to tar one per line, exactly as written.
    set(src "${CPACK_ARGOP_SOURCE_DIR}")
    set(stage "${CPACK_ARGOP_SOURCE_STAGE}")
    set(list "${stage}/${CPACK_ARGOP_SOURCE_LIST}")
    file(REMOVE_RECURSE "${stage}")
    file(MAKE_DIRECTORY "${stage}")
    if(EXISTS "${src}/.git")
        find_program(ARGOP_GIT git)
        if(NOT ARGOP_GIT)
            message(FATAL_ERROR "The source package takes its file list from git, and git was not found.")
        endif()
        execute_process(COMMAND "${ARGOP_GIT}" -c core.quotePath=false ls-files
                        WORKING_DIRECTORY "${src}" OUTPUT_FILE "${list}" COMMAND_ERROR_IS_FATAL ANY)
    elseif(EXISTS "${src}/${CPACK_ARGOP_SOURCE_LIST}")
        file(COPY_FILE "${src}/${CPACK_ARGOP_SOURCE_LIST}" "${list}")
    else()
        message(FATAL_ERROR "The source package is made from a list of files: `git ls-files` in a git work "
                            "tree, or the ${CPACK_ARGOP_SOURCE_LIST} file of an unpacked source package. "
                            "${src} has neither.")
    endif()
    # git quotes a name with a control character, a quote or a backslash.
    file(STRINGS "${list}" quoted REGEX "^\"")
    if(quoted)
        message(FATAL_ERROR "The source package cannot carry a file name that git quotes: ${quoted}")
    endif()
    execute_process(COMMAND tar -C "${src}" --verbatim-files-from -T "${list}" -cf -
                    COMMAND tar -C "${stage}" -xf -
                    COMMAND_ERROR_IS_FATAL ANY)
    # The time and the version that the release files carry, for a build
    # of the unpacked package, which has no commit to take them from.
    if(NOT CPACK_ARGOP_SOURCE_DATE_EPOCH STREQUAL "")
        file(WRITE "${stage}/SOURCE_DATE_EPOCH" "${CPACK_ARGOP_SOURCE_DATE_EPOCH}\n")
    endif()
    file(WRITE "${stage}/VERSION" "${CPACK_PACKAGE_VERSION}\n")
    set(CPACK_INSTALLED_DIRECTORIES "${stage};/")
elseif(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_COMPONENTS_ALL program runtime doc deb)
    # The program needs the C library at the newest of the symbol versions
    # that it names: libc6 (>= that), on every architecture that Debian
    # ships with it, where dpkg-shlibdeps finds no cross target's library.
    # Linked against the shared libstdc++ and libgcc too, it is the host's,
    # and dpkg-shlibdeps names them all.
    if(CPACK_ARGOP_SHARED_CXX_RUNTIME)
        find_program(ARGOP_DPKG_SHLIBDEPS dpkg-shlibdeps)
        if(NOT ARGOP_DPKG_SHLIBDEPS)
            message(FATAL_ERROR "The .deb of a build against the shared libstdc++ names its libraries with "
                                "dpkg-shlibdeps, which was not found (Debian: apt-get install dpkg-dev).")
        endif()
        set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    else()
        execute_process(COMMAND "${CPACK_ARGOP_READELF}" -VW "${CPACK_ARGOP_PROGRAM}" OUTPUT_VARIABLE argop_versions
                        COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND "${CPACK_ARGOP_READELF}" -dW "${CPACK_ARGOP_PROGRAM}" OUTPUT_VARIABLE argop_dynamic
                        COMMAND_ERROR_IS_FATAL ANY)
        string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" argop_needed "${argop_dynamic}")
        set(argop_unwinder OFF)
        foreach(argop_library IN LISTS argop_needed)
            if(argop_library MATCHES "\\[libgcc_s\\.so\\.1\\]")
                set(argop_unwinder ON)
            elseif(NOT argop_library MATCHES "\\[(lib[cm]\\.so\\.6|ld[-a-z0-9_.]*\\.so\\.[0-9]+)\\]")
                message(FATAL_ERROR "${CPACK_ARGOP_PROGRAM} needs ${argop_library}, of no package that its "
                                    "Depends names.")
            endif()
        endforeach()
        string(REGEX MATCHALL "Name: GLIBC_[0-9.]+" argop_glibc "${argop_versions}")
        set(argop_needs 0)
        foreach(argop_version IN LISTS argop_glibc)
            string(REPLACE "Name: GLIBC_" "" argop_version "${argop_version}")
            if(argop_version VERSION_GREATER argop_needs)
                set(argop_needs "${argop_version}")
            endif()
        endforeach()
        if(argop_needs EQUAL 0)
            message(FATAL_ERROR "${CPACK_ARGOP_PROGRAM} names no version of the C library that it needs.")
        endif()
        set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${argop_needs})")
        # libgcc's unwinder, libgcc-s1, at the newest version that Debian's
        # symbols file of the package that the link took it from gives one
        # of the functions that the program imports from it, as
        # dpkg-shlibdeps reads it; without that file, at the newest of the
        # symbol versions that the program names, which no older libgcc_s
        # has either.
        if(argop_unwinder)
            execute_process(COMMAND "${CPACK_ARGOP_READELF}" --dyn-syms -W "${CPACK_ARGOP_PROGRAM}"
                            OUTPUT_VARIABLE argop_symbols COMMAND_ERROR_IS_FATAL ANY)
            string(REGEX MATCHALL " UND [^ \n]+@GCC_[0-9.]+" argop_imports "${argop_symbols}")
            set(argop_table "")
            if(CPACK_ARGOP_COMPONENTS)
                file(STRINGS "${CPACK_ARGOP_COMPONENTS}" argop_components)
            endif()
            foreach(argop_line IN LISTS argop_components)
                argop_component_read("${argop_line}")
                if(NOT " ${component_files} " MATCHES " libgcc_s\\.so\\.1 "
                   OR NOT " ${component_packages}" MATCHES " (libgcc-s1[-a-z0-9]*)=")
                    continue()
                endif()
                foreach(argop_package IN ITEMS "${CMAKE_MATCH_1}:${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "${CMAKE_MATCH_1}")
                    execute_process(COMMAND dpkg-query --control-path "${argop_package}" symbols
                                    OUTPUT_VARIABLE argop_path OUTPUT_STRIP_TRAILING_WHITESPACE
                                    RESULT_VARIABLE argop_failed ERROR_QUIET)
                    if(NOT argop_failed AND EXISTS "${argop_path}")
                        file(STRINGS "${argop_path}" argop_table REGEX "^ [^ ]+ [^ ]+")
                        break()
                    endif()
                endforeach()
            endforeach()
            set(argop_needs 0)
            foreach(argop_import IN LISTS argop_imports)
                string(REGEX REPLACE "^ UND " "" argop_import "${argop_import}")
                string(REGEX REPLACE ".*@GCC_" "" argop_version "${argop_import}")
                if(argop_table)
                    set(argop_found OFF)
                    foreach(argop_entry IN LISTS argop_table)
                        if(argop_entry MATCHES "^ ([^ ]+) ([^ ]+)" AND CMAKE_MATCH_1 STREQUAL argop_import)
                            set(argop_version "${CMAKE_MATCH_2}")
                            set(argop_found ON)
                            break()
                        endif()
                    endforeach()
                    if(NOT argop_found)
                        message(FATAL_ERROR "${CPACK_ARGOP_PROGRAM} imports ${argop_import}, which the symbols file "
                                            "of libgcc-s1 does not name.")
                    endif()
                endif()
                if(argop_version VERSION_GREATER argop_needs)
                    set(argop_needs "${argop_version}")
                endif()
            endforeach()
            if(argop_needs EQUAL 0)
                message(FATAL_ERROR "${CPACK_ARGOP_PROGRAM} needs libgcc_s.so.1 and imports nothing from it.")
            endif()
            string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libgcc-s1 (>= ${argop_needs})")
        endif()
    endif()
elseif(CPACK_GENERATOR STREQUAL "RPM")
    set(CPACK_COMPONENTS_ALL program runtime doc rpm)
else()
    set(argop_program program)
    if(CPACK_GENERATOR STREQUAL "TGZ")
        set(argop_program ${CPACK_ARGOP_TARBALL_PROGRAM})
    endif()
    set(CPACK_COMPONENTS_ALL ${argop_program} runtime archive)
    # One top folder, named as the file.
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
# A zip holds DOS times, which libarchive writes in local time: in UTC, the
# same SOURCE_DATE_EPOCH gives the same bytes in every time zone.
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(ENV{TZ} UTC)
endif()
