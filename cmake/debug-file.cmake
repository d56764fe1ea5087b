# Run by CPack after it has made a release file (CPACK_POST_BUILD_SCRIPTS): its program's debug information beside it, as its users' debuggers find it, with its checksum.
#
# The packaged programs are stripped; the build's own copies are not, and
# each carries the same build ID as its packaged one, by which gdb and
# debuginfod find the debug file (/usr/lib/debug/.build-id/XX/YYY.debug).
# The tarball's is a plain file, argop-VERSION-linux-ARCH.debug; the .deb's
# a -dbgsym .deb and the RPM's a -debuginfo RPM, laid out as Debian's
# dh_strip and Fedora's find-debuginfo lay theirs out. CPack's own
# (CPACK_DEBIAN_DEBUGINFO_PACKAGE, CPACK_RPM_DEBUGINFO_PACKAGE) strip the
# program again, without the flags that the install strips it with; the
# .deb's is a .ddeb whose md5sums name the build folder, and the RPM's
# needs the post-install scripts that packages.cmake turns off. Each package
# here is made by its distribution's own packer from the fields of the
# package that it goes with, and is listed for the SBOM that follows.
if(NOT CPACK_ARGOP_BINARY_DIR OR CPACK_INSTALLED_DIRECTORIES OR NOT CPACK_GENERATOR MATCHES "^(TGZ|DEB|RPM)$")
    return()
endif()
# The file's program: the tarball's, the static one in static/, where
# there is one. A multi-config build keeps each configuration's program in
# a folder.
set(dir "${CPACK_ARGOP_BINARY_DIR}")
if(CPACK_GENERATOR STREQUAL "TGZ" AND CPACK_ARGOP_TARBALL_PROGRAM STREQUAL "static")
    string(APPEND dir /static)
endif()
set(program "${dir}/argop")
if(CPACK_BUILD_CONFIG AND EXISTS "${dir}/${CPACK_BUILD_CONFIG}/argop")
    set(program "${dir}/${CPACK_BUILD_CONFIG}/argop")
endif()

# FILE's checksum beside it, in the package folder.
function(argop_debug_checksum file)
    file(SHA256 "${file}" sum)
    get_filename_component(name "${file}" NAME)
    file(WRITE "${file}.sha256" "${sum}  ${name}\n")
    message(STATUS "- debug information: ${file} generated.")
endfunction()

if(CPACK_GENERATOR STREQUAL "TGZ")
    set(debug "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.debug")
    execute_process(COMMAND "${CPACK_ARGOP_OBJCOPY}" --only-keep-debug "${program}" "${debug}"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(CHMOD "${debug}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    argop_debug_checksum("${debug}")
    # A file that cpack made, as the SBOM's script (the last) takes it.
    list(APPEND CPACK_ARGOP_MADE_FILES "${debug}")
    return()
endif()

foreach(made IN LISTS CPACK_PACKAGE_FILES)
    if(made MATCHES "\\.(deb|rpm)$")
        set(package "${made}")
    endif()
endforeach()
execute_process(COMMAND "${CPACK_ARGOP_READELF}" -nW "${program}" OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${program} has no build ID, by which a debugger would find its debug information.")
endif()
set(id_dir "${CMAKE_MATCH_1}")
set(id_rest "${CMAKE_MATCH_2}")
set(work "${CPACK_TEMPORARY_DIRECTORY}-debug")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
execute_process(COMMAND "${CPACK_ARGOP_OBJCOPY}" --only-keep-debug "${program}" "${work}/argop.debug"
                COMMAND_ERROR_IS_FATAL ANY)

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
    if(Source STREQUAL "")
        set(Source "${Package}")
    endif()
    # As dh_strip and dh_gencontrol make it: the file by its build ID, the
    # docs of the package that it goes with, and the fields that mark it
    # as made from that package.
    set(root "${work}/root")
    set(file "usr/lib/debug/.build-id/${id_dir}/${id_rest}.debug")
    file(MAKE_DIRECTORY "${root}/DEBIAN" "${root}/usr/lib/debug/.build-id/${id_dir}" "${root}/usr/share/doc")
    file(RENAME "${work}/argop.debug" "${root}/${file}")
    file(CHMOD "${root}/${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(CREATE_LINK "${Package}" "${root}/usr/share/doc/${Package}-dbgsym" SYMBOLIC)
    file(MD5 "${root}/${file}" md5)
    file(WRITE "${root}/DEBIAN/md5sums" "${md5}  ${file}\n")
    # Installed-Size as dpkg-gencontrol counts it: each file's KiB, and one
    # for each other entry.
    file(SIZE "${root}/${file}" size)
    math(EXPR kib "(${size} + 1023) / 1024")
    file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/usr/*")
    list(LENGTH entries count)
    math(EXPR kib "${kib} + ${count} - 1")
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
    execute_process(COMMAND chmod -R u=rwX,go=rX "${root}" COMMAND_ERROR_IS_FATAL ANY)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        execute_process(COMMAND find "${root}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(out "${CPACK_PACKAGE_DIRECTORY}/${Package}-dbgsym_${Version}_${Architecture}.deb")
    execute_process(COMMAND "${ARGOP_DPKG_DEB}" --root-owner-group --build "${root}" "${out}" OUTPUT_QUIET
                    COMMAND_ERROR_IS_FATAL ANY)
else()
    find_program(ARGOP_RPM rpm)
    find_program(ARGOP_RPMBUILD rpmbuild)
    execute_process(COMMAND "${ARGOP_RPM}" -qp --qf "%{NAME}\n%{VERSION}\n%{RELEASE}\n%{ARCH}\n%{LICENSE}\n%{URL}\n%{GROUP}\n%{VENDOR}\n"
                            "${package}"
                    OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "\n$" "" fields "${fields}")
    string(REPLACE "\n" ";" fields "${fields}")
    list(GET fields 0 name)
    list(GET fields 1 version)
    list(GET fields 2 release)
    list(GET fields 3 arch)
    list(GET fields 4 licence)
    list(GET fields 5 url)
    list(GET fields 6 group)
    list(GET fields 7 vendor)
    # As find-debuginfo lays it out: the file by the program's path and the
    # package's name, and a link to it by the build ID, from which rpm
    # writes the package's Provides: debuginfo(build-id). The definitions
    # are the package's own, so that it repeats as the package does.
    set(nvra "${version}-${release}.${arch}")
    set(file "/usr/lib/debug/usr/bin/${name}-${nvra}.debug")
    set(link "/usr/lib/debug/.build-id/${id_dir}/${id_rest}.debug")
    # The header's other fields, where the package has them, as it has them.
    set(more_fields "")
    foreach(field URL:url Group:group Vendor:vendor)
        string(REPLACE ":" ";" field "${field}")
        list(GET field 0 tag)
        list(GET field 1 var)
        if(NOT ${var} STREQUAL "(none)" AND NOT ${var} STREQUAL "" AND NOT ${var} STREQUAL "Unspecified")
            string(APPEND more_fields "${tag}: ${${var}}\n")
        endif()
    endforeach()
    set(changelog "")
    if(CPACK_RPM_CHANGELOG_FILE)
        file(READ "${CPACK_RPM_CHANGELOG_FILE}" changelog)
        set(changelog "%changelog\n${changelog}")
    endif()
    # A recipe of the package's name, whose only package with files is its
    # -debuginfo one, so that the RPM names the package's source RPM.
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
${more_fields}
%description debuginfo
This package provides debug information for package ${name}.
Debug information is useful when developing applications that use this
package or when debugging this package.

%install
mkdir -p \"%{buildroot}/usr/lib/debug/usr/bin\" \"%{buildroot}/usr/lib/debug/.build-id/${id_dir}\"
install -m 0644 \"${work}/argop.debug\" \"%{buildroot}${file}\"
ln -s \"../../usr/bin/${name}-${nvra}.debug\" \"%{buildroot}${link}\"

%files debuginfo
%defattr(0644,root,root,0755)
%dir /usr/lib/debug/.build-id/${id_dir}
${file}
${link}

${changelog}")
    execute_process(COMMAND "${ARGOP_RPMBUILD}" -bb --quiet --define "_topdir ${work}/rpmbuild"
                            --define "_rpmdir ${CPACK_PACKAGE_DIRECTORY}" --target "${arch}" "${work}/debuginfo.rpmbuild"
                    OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "rpmbuild could not make the -debuginfo RPM:\n${said}")
    endif()
    set(out "${CPACK_PACKAGE_DIRECTORY}/${name}-debuginfo-${nvra}.rpm")
endif()
argop_debug_checksum("${out}")
list(APPEND CPACK_PACKAGE_FILES "${out}")
