# Run by cpack for each file that it makes, in the phase that what cpack has set shows: as it reads the settings, before it packs, and after.
include("${CMAKE_CURRENT_LIST_DIR}/provenance.cmake")

# DIR's modes as a umask of 022 gives them, whatever the packager's, and
# SOURCE_DATE_EPOCH's time for all, where rpm would only lower the newer.
function(argop_settle dir)
    execute_process(COMMAND chmod -R u=rwX,go=rX "${dir}" COMMAND_ERROR_IS_FATAL ANY)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        execute_process(COMMAND find "${dir}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
endfunction()

# The source package: the files of the list, and the list itself, so that a
# tree unpacked from it packs the same again: what git tracks, or the list
# that an unpacked source package brings.
function(argop_source_stage)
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
    # The time and the version, for a build without a commit to take them from.
    if(NOT CPACK_ARGOP_SOURCE_DATE_EPOCH STREQUAL "")
        file(WRITE "${stage}/SOURCE_DATE_EPOCH" "${CPACK_ARGOP_SOURCE_DATE_EPOCH}\n")
    endif()
    file(WRITE "${stage}/VERSION" "${CPACK_PACKAGE_VERSION}\n")
endfunction()

# Sets OUT to the .deb's Depends, where dpkg-shlibdeps finds no cross
# target's library: libc6 at the newest symbol version that the program
# names, and libgcc-s1 at the newest that the symbols file of the package
# of the record (ARGN) gives an import, else that the imports name.
function(argop_depends out)
    set(program "${CPACK_ARGOP_PROGRAM}")
    execute_process(COMMAND "${CPACK_ARGOP_READELF}" -dVW --dyn-syms "${program}" OUTPUT_VARIABLE elf
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${elf}")
    list(FILTER needed EXCLUDE REGEX "\\[(lib[cm]\\.so\\.6|ld[-a-z0-9_.]*\\.so\\.[0-9]+|libgcc_s\\.so\\.1)\\]")
    list(JOIN needed ", " needed)
    if(needed)
        message(FATAL_ERROR "${program} needs ${needed}, of no package that its Depends names.")
    endif()
    string(REGEX MATCHALL "Name: GLIBC_[0-9.]+" versions "${elf}")
    list(TRANSFORM versions REPLACE "Name: GLIBC_" "")
    if(NOT versions)
        message(FATAL_ERROR "${program} names no version of the C library that it needs.")
    endif()
    list(SORT versions COMPARE NATURAL ORDER DESCENDING)
    list(GET versions 0 needs)
    set(${out} "libc6 (>= ${needs})" PARENT_SCOPE)
    if(NOT elf MATCHES "Shared library: \\[libgcc_s\\.so\\.1\\]")
        return()
    endif()
    set(table "")
    foreach(line IN LISTS ARGN)
        argop_component_read("${line}")
        if(" ${component_files} " MATCHES " libgcc_s\\.so\\.1 "
           AND " ${component_packages}" MATCHES " (libgcc-s1[-a-z0-9]*)=")
            foreach(package IN ITEMS "${CMAKE_MATCH_1}:${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "${CMAKE_MATCH_1}")
                execute_process(COMMAND dpkg-query --control-path "${package}" symbols OUTPUT_VARIABLE path
                                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
                if(NOT failed AND EXISTS "${path}")
                    file(READ "${path}" table)
                    break()
                endif()
            endforeach()
        endif()
    endforeach()
    set(versions "")
    string(REGEX MATCHALL " UND [^ \n]+@GCC_[0-9.]+" imports "${elf}")
    list(TRANSFORM imports REPLACE "^ UND " "")
    foreach(import IN LISTS imports)
        string(REGEX REPLACE ".*@GCC_" "" version "${import}")
        string(REPLACE "." "\\." name "${import}")
        if(table AND NOT table MATCHES "\n ${name} ([^ \n]+)")
            message(FATAL_ERROR "${program} imports ${import}, which the symbols file of libgcc-s1 does not name.")
        elseif(table)
            set(version "${CMAKE_MATCH_1}")
        endif()
        list(APPEND versions "${version}")
    endforeach()
    if(NOT versions)
        message(FATAL_ERROR "${program} needs libgcc_s.so.1 and imports nothing from it.")
    endif()
    list(SORT versions COMPARE NATURAL ORDER DESCENDING)
    list(GET versions 0 libgcc)
    set(${out} "libc6 (>= ${needs}), libgcc-s1 (>= ${libgcc})" PARENT_SCOPE)
endfunction()

# The program's debug information, found by the build ID of the stripped
# one: beside the tarball a file, beside the .deb a -dbgsym .deb as dh_strip
# makes it, beside the RPM a -debuginfo RPM as find-debuginfo lays it out.
# CPack's own strip the program again, without the install's flags; its
# .ddeb names the build folder, its RPM needs the post-install scripts.
function(argop_debug_package)
    set(program "${CPACK_ARGOP_PROGRAM}")
    set(package "${CPACK_PACKAGE_FILES}")
    set(work "${CPACK_TEMPORARY_DIRECTORY}-debug")
    set(root "${work}/root")
    set(debug "${work}/argop.debug")
    if(CPACK_GENERATOR STREQUAL "TGZ")
        set(debug "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.debug")
        set(out "${debug}")
    else()
        execute_process(COMMAND "${CPACK_ARGOP_READELF}" -nW "${program}" OUTPUT_VARIABLE notes
                        COMMAND_ERROR_IS_FATAL ANY)
        if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
            message(FATAL_ERROR "${program} has no build ID, by which a debugger would find its debug information.")
        endif()
        set(id_dir "${CMAKE_MATCH_1}")
        set(id_rest "${CMAKE_MATCH_2}")
        set(by_id "usr/lib/debug/.build-id/${id_dir}/${id_rest}.debug")
        if(CPACK_GENERATOR STREQUAL "DEB")
            set(debug "${root}/${by_id}")
        endif()
        file(REMOVE_RECURSE "${work}")
        get_filename_component(dir "${debug}" DIRECTORY)
        file(MAKE_DIRECTORY "${dir}")
    endif()
    execute_process(COMMAND "${CPACK_ARGOP_OBJCOPY}" --only-keep-debug "${program}" "${debug}"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(CHMOD "${debug}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

    if(CPACK_GENERATOR STREQUAL "DEB")
        find_program(ARGOP_DPKG_DEB dpkg-deb)
        if(NOT ARGOP_DPKG_DEB)
            message(STATUS "The -dbgsym .deb is left out: dpkg-deb was not found (Debian: apt-get install dpkg)")
            return()
        endif()
        foreach(field Package Source Version Architecture Maintainer)
            execute_process(COMMAND "${ARGOP_DPKG_DEB}" -f "${package}" ${field} OUTPUT_VARIABLE ${field}
                            OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
        file(MAKE_DIRECTORY "${root}/DEBIAN" "${root}/usr/share/doc")
        file(CREATE_LINK "${Package}" "${root}/usr/share/doc/${Package}-dbgsym" SYMBOLIC)
        file(MD5 "${debug}" md5)
        file(WRITE "${root}/DEBIAN/md5sums" "${md5}  ${by_id}\n")
        # Installed-Size as dpkg-gencontrol counts it.
        file(SIZE "${debug}" size)
        file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/usr/*")
        list(LENGTH entries count)
        math(EXPR kib "(${size} + 1023) / 1024 + ${count} - 1")
        file(WRITE "${root}/DEBIAN/control" "Package: ${Package}-dbgsym
Source: ${Source}
Version: ${Version}
Auto-Built-Package: debug-symbols
Architecture: ${Architecture}
Maintainer: ${Maintainer}
Installed-Size: ${kib}
Depends: ${Package} (= ${Version})
Section: debug
Priority: optional
Description: debug symbols for ${Package}
Build-Ids: ${id_dir}${id_rest}
")
        argop_settle("${root}")
        set(out "${CPACK_PACKAGE_DIRECTORY}/${Package}-dbgsym_${Version}_${Architecture}.deb")
        execute_process(COMMAND "${ARGOP_DPKG_DEB}" --root-owner-group --build "${root}" "${out}" OUTPUT_QUIET
                        COMMAND_ERROR_IS_FATAL ANY)
    elseif(CPACK_GENERATOR STREQUAL "RPM")
        # The package's own fields and definitions, so that it repeats as
        # the package does.
        execute_process(COMMAND rpm -qp --qf "%{NAME};%{VERSION};%{RELEASE};%{ARCH};%{LICENSE};%{URL}"
                                "${package}"
                        OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
        list(POP_FRONT fields name version release arch licence url)
        set(nvra "${version}-${release}.${arch}")
        set(file "/usr/lib/debug/usr/bin/${name}-${nvra}.debug")
        string(REGEX REPLACE "^\\(none\\)$" "" url "${url}")
        string(REGEX REPLACE "^(.+)$" "URL: \\1\n" url "${url}")
        file(READ "${CPACK_RPM_CHANGELOG_FILE}" changelog)
        file(WRITE "${work}/debuginfo.rpmbuild" "${CPACK_RPM_SPEC_MORE_DEFINE}
%define debug_package %{nil}
%define _rpmfilename %%{NAME}-%%{VERSION}-%%{RELEASE}.%%{ARCH}.rpm
Name: ${name}
Version: ${version}
Release: ${release}
Summary: ${name}
License: ${licence}

%description
${name}

%package debuginfo
Summary: Debug information for package ${name}
${url}
%description debuginfo
This package provides debug information for package ${name}.
Debug information is useful when developing applications that use this
package or when debugging this package.

%install
mkdir -p \"%{buildroot}/usr/lib/debug/usr/bin\" \"%{buildroot}/usr/lib/debug/.build-id/${id_dir}\"
install -m 0644 \"${debug}\" \"%{buildroot}${file}\"
ln -s \"../../usr/bin/${name}-${nvra}.debug\" \"%{buildroot}/${by_id}\"

%files debuginfo
%defattr(0644,root,root,0755)
%dir /usr/lib/debug/.build-id/${id_dir}
${file}
/${by_id}

%changelog
${changelog}")
        execute_process(COMMAND rpmbuild -bb --quiet --define "_topdir ${work}/rpmbuild"
                                --define "_rpmdir ${CPACK_PACKAGE_DIRECTORY}" --target "${arch}"
                                "${work}/debuginfo.rpmbuild"
                        OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "rpmbuild could not make the -debuginfo RPM:\n${said}")
        endif()
        set(out "${CPACK_PACKAGE_DIRECTORY}/${name}-debuginfo-${nvra}.rpm")
    endif()
    set(CPACK_PACKAGE_FILES ${CPACK_PACKAGE_FILES} "${out}" PARENT_SCOPE)
    file(SHA256 "${out}" sum)
    get_filename_component(name "${out}" NAME)
    file(WRITE "${out}.sha256" "${sum}  ${name}\n")
    message(STATUS "- debug information: ${out} generated.")
endfunction()

if(NOT DEFINED CPACK_TEMPORARY_DIRECTORY)
    # The configure's SOURCE_DATE_EPOCH, whatever this shell has; a zip's
    # DOS times are local, so in UTC they repeat in every time zone.
    if(NOT CPACK_ARGOP_SOURCE_DATE_EPOCH STREQUAL "")
        set(ENV{SOURCE_DATE_EPOCH} "${CPACK_ARGOP_SOURCE_DATE_EPOCH}")
    endif()
    if(CPACK_GENERATOR STREQUAL "ZIP")
        set(ENV{TZ} UTC)
    endif()
    if(CPACK_INSTALLED_DIRECTORIES)
        argop_source_stage()
        return()
    endif()
    set(argop_kind program)
    set(CPACK_ARGOP_PROGRAM "${CPACK_ARGOP_BINARY_DIR}/argop")
    set(CPACK_ARGOP_COMPONENTS "${CPACK_ARGOP_RECORD}")
    # The tarball's program is the static one, where there is one, and the
    # tarball waits for its sources (packages.cmake); a copy that an earlier
    # run published is not this one.
    if(CPACK_GENERATOR STREQUAL "TGZ" AND CPACK_ARGOP_STATIC)
        set(argop_kind static)
        set(CPACK_ARGOP_PROGRAM "${CPACK_ARGOP_BINARY_DIR}/static/argop")
        set(CPACK_ARGOP_COMPONENTS "${CPACK_ARGOP_STATIC_RECORD}")
        file(GLOB argop_published "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.*")
        if(argop_published)
            file(REMOVE ${argop_published})
        endif()
        set(CPACK_PACKAGE_DIRECTORY "${CPACK_ARGOP_UNPUBLISHED_DIRECTORY}")
    endif()
    set(components "")
    if(CPACK_ARGOP_COMPONENTS)
        if(NOT EXISTS "${CPACK_ARGOP_COMPONENTS}")
            message(FATAL_ERROR "${CPACK_ARGOP_COMPONENTS}, the record of what the program holds, is missing: "
                                "build argop first.")
        endif()
        file(STRINGS "${CPACK_ARGOP_COMPONENTS}" components)
    endif()
    if(CPACK_GENERATOR STREQUAL "DEB")
        set(CPACK_COMPONENTS_ALL program runtime doc deb)
        # Built-Using (Policy 7.8), which CPack has no variable for: it
        # writes the fields one a line, so it follows the section's value.
        set(argop_built_using "")
        foreach(argop_line IN LISTS components)
            argop_component_read("${argop_line}")
            if(component_link STREQUAL "static" AND component_origin STREQUAL "debian")
                list(APPEND argop_built_using "${component_source} (= ${component_version})")
            endif()
        endforeach()
        list(JOIN argop_built_using ", " argop_built_using)
        set(CPACK_DEBIAN_PACKAGE_SECTION utils)
        if(argop_built_using)
            string(APPEND CPACK_DEBIAN_PACKAGE_SECTION "\nBuilt-Using: ${argop_built_using}")
        endif()
        # A program linked against the shared libstdc++ is the host's.
        if(CPACK_ARGOP_SHARED_CXX_RUNTIME)
            find_program(ARGOP_DPKG_SHLIBDEPS dpkg-shlibdeps)
            if(NOT ARGOP_DPKG_SHLIBDEPS)
                message(FATAL_ERROR "The .deb of a build against the shared libstdc++ names its libraries with "
                                    "dpkg-shlibdeps, which was not found (Debian: apt-get install dpkg-dev).")
            endif()
            set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
        else()
            argop_depends(CPACK_DEBIAN_PACKAGE_DEPENDS ${components})
        endif()
    elseif(CPACK_GENERATOR STREQUAL "RPM")
        set(CPACK_COMPONENTS_ALL program runtime doc rpm)
        argop_component_licences(CPACK_RPM_PACKAGE_LICENSE argop_unknown ${components})
    else()
        set(CPACK_COMPONENTS_ALL ${argop_kind} runtime archive)
        set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
    endif()
elseif(NOT DEFINED CPACK_PACKAGE_FILES)
    if(NOT CMAKE_HOST_WIN32)
        argop_settle("${CPACK_TEMPORARY_DIRECTORY}")
    endif()
elseif(CPACK_GENERATOR STREQUAL "DEB")
    # CPack copies the umask's modes of a .deb's members into their ar
    # headers: the 8 bytes at 40 of each 60-byte header.
    set(argop_mode "${CPACK_TEMPORARY_DIRECTORY}.ar-mode")
    file(WRITE "${argop_mode}" "100644  ")
    file(SIZE "${CPACK_PACKAGE_FILES}" argop_size)
    set(argop_at 8) # after "!<arch>\n"
    while(argop_at LESS argop_size)
        file(READ "${CPACK_PACKAGE_FILES}" argop_header OFFSET ${argop_at} LIMIT 60)
        string(SUBSTRING "${argop_header}" 48 10 argop_member)
        string(STRIP "${argop_member}" argop_member)
        math(EXPR argop_mode_at "${argop_at} + 40")
        execute_process(COMMAND dd "of=${CPACK_PACKAGE_FILES}" bs=1 "seek=${argop_mode_at}" conv=notrunc status=none
                        INPUT_FILE "${argop_mode}" COMMAND_ERROR_IS_FATAL ANY)
        math(EXPR argop_at "${argop_at} + 60 + ${argop_member} + ${argop_member} % 2")
    endwhile()
    file(REMOVE "${argop_mode}")
elseif(CPACK_GENERATOR STREQUAL "TGZ" AND NOT CMAKE_HOST_WIN32)
    # A tarball's top folder, which CPack leaves out and an unpack would
    # make with its own umask and time, comes first, as git archive puts it.
    set(argop_work "${CPACK_TEMPORARY_DIRECTORY}.top")
    set(argop_mtime "")
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(argop_mtime "--mtime=@$ENV{SOURCE_DATE_EPOCH}")
    endif()
    file(REMOVE_RECURSE "${argop_work}")
    file(MAKE_DIRECTORY "${argop_work}/${CPACK_PACKAGE_FILE_NAME}")
    execute_process(COMMAND tar -C "${argop_work}" --format=ustar --owner=root:0 --group=root:0 --mode=0755
                            ${argop_mtime} --no-recursion -cf "${argop_work}/top.tar" "${CPACK_PACKAGE_FILE_NAME}/"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND gzip -dc "${CPACK_PACKAGE_FILES}" OUTPUT_FILE "${argop_work}/rest.tar"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND tar --concatenate -f "${argop_work}/top.tar" "${argop_work}/rest.tar"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND gzip -9n -c "${argop_work}/top.tar" OUTPUT_FILE "${CPACK_PACKAGE_FILES}"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${argop_work}")
endif()
if(DEFINED CPACK_PACKAGE_FILES)
    if(CPACK_ARGOP_DEBUG AND NOT CPACK_INSTALLED_DIRECTORIES AND CPACK_GENERATOR MATCHES "^(TGZ|DEB|RPM)$")
        argop_debug_package()
    endif()
    # Last, beside each file that cpack made, its SBOM.
    argop_step_sbom()
endif()
