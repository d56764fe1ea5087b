# Run by CPack after it has made its files (CPACK_POST_BUILD_SCRIPTS, last): beside each file that it made, FILE.spdx.json, its SBOM in SPDX 2.3 JSON.
#
# Every file that cpack makes has one: each package that a generator makes
# (the .deb, the RPM, the tarball, the zip, and a debug package made beside
# them), each file that the post-build scripts before this one made beside
# them and named in CPACK_ARGOP_MADE_FILES (the tarball's debug file), and
# the source package.
#
# An SBOM names the file with its SHA-256 and argop in it with its version,
# purl and licence. That of a release file names each component of the
# record of its program's link (cmake/link-record.cmake): its Debian source
# package and version, the binary packages that provided it, its licence,
# and how argop holds it: STATIC_LINK for what the program holds, and
# DYNAMIC_LINK for a shared library that it is linked against, with, where
# the program still holds some files of that library statically (the C
# library's start files, libc_nonshared.a's members), those files as a
# STATIC_LINK of their own, with their package and licence. A debug file
# describes the program that it belongs to, so it names the same. The
# source package's names argop's source and the licences of its files
# (LICENSES/). Each names the tools that built the file (CPACK_ARGOP_TOOLS:
# the compiler, binutils, CMake, dpkg, and rpm for an RPM) with their Debian
# packages and versions, as BUILD_TOOL_OF, so that the same toolchain can
# be installed again. It is dated SOURCE_DATE_EPOCH, and its namespace is
# made from the file's checksum, so that it repeats.
# Run by cpack, or by a test with cmake -P and the CPACK_ variables that it
# reads.
cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/component-record.cmake")
set(argop_source_package OFF)
set(components "")
if(CPACK_INSTALLED_DIRECTORIES)
    set(argop_source_package ON)
elseif(CPACK_ARGOP_COMPONENTS)
    file(STRINGS "${CPACK_ARGOP_COMPONENTS}" components)
else()
    # A build without a record of its link (no dpkg, or MSVC) names no
    # component, and makes no SBOM of a program.
    return()
endif()

# VALUE as a JSON string: backslashes, quotes and control characters
# escaped.
function(json_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\t" "\\t" value "${value}")
    string(REPLACE "\r" "\\r" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

function(purl_version out version)
    string(REPLACE "%" "%25" version "${version}")
    string(REPLACE "+" "%2B" version "${version}")
    string(REPLACE ":" "%3A" version "${version}")
    string(REPLACE "~" "%7E" version "${version}")
    set(${out} "${version}" PARENT_SCOPE)
endfunction()

# The Debian package that holds the file PATH, under its own path or the
# real one (with the merged /usr, dpkg knows /bin/... for what lies in
# /usr/bin/...), as NAME|VERSION|SOURCE|SOURCE-VERSION|ARCHITECTURE in OUT;
# empty where none does, or where there is no dpkg-query.
function(argop_debian_package path out)
    set(${out} "" PARENT_SCOPE)
    find_program(ARGOP_SBOM_DPKG_QUERY dpkg-query)
    if(NOT ARGOP_SBOM_DPKG_QUERY OR NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        return()
    endif()
    file(REAL_PATH "${path}" real)
    # The real file's package first: /usr/bin/ld is binutils' link to
    # binutils-x86-64-linux-gnu's x86_64-linux-gnu-ld.bfd.
    set(candidates "${real}" "${path}")
    foreach(candidate IN ITEMS "${real}" "${path}")
        if(candidate MATCHES "^/usr(/.*)$")
            list(APPEND candidates "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    foreach(candidate IN LISTS candidates)
        execute_process(COMMAND "${ARGOP_SBOM_DPKG_QUERY}" -S "${candidate}" OUTPUT_VARIABLE found
                        RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed AND found MATCHES "^([^ ,:]+)(:[a-z0-9]+)?: ")
            execute_process(COMMAND "${ARGOP_SBOM_DPKG_QUERY}" -W
                                    "-f=\${Package}|\${Version}|\${source:Package}|\${source:Version}|\${Architecture}"
                                    "${CMAKE_MATCH_1}${CMAKE_MATCH_2}"
                            OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
            set(${out} "${fields}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# What each tool did, for its summary.
set(argop_tool_compiler "the C++ compiler, which compiled argop and linked its program")
set(argop_tool_binutils "binutils: the assembler and the linker that made the program, and the tools that strip it")
set(argop_tool_cmake "CMake, which configured the build and made this file with cpack")
set(argop_tool_dpkg "dpkg, whose dpkg-query named the Debian package of each file that the program's link took")
set(argop_tool_rpm "rpm, whose rpmbuild made this RPM")

# The tools that built the files of this run, as ROLE=PATH: each an SPDX
# package of its own (tool_packages) that is BUILD_TOOL_OF argop (its id
# in tool_ids). The source package is cpack's work alone.
set(tool_packages "")
set(tool_ids "")
foreach(tool IN LISTS CPACK_ARGOP_TOOLS)
    if(NOT tool MATCHES "^([a-z]+)=(.*)$")
        message(FATAL_ERROR "A tool of CPACK_ARGOP_TOOLS is ROLE=PATH, and this one is ${tool}")
    endif()
    set(role "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    if(path STREQUAL "" OR (argop_source_package AND NOT role STREQUAL "cmake")
       OR (role STREQUAL "rpm" AND NOT CPACK_GENERATOR STREQUAL "RPM"))
        continue()
    endif()
    if(NOT DEFINED argop_tool_${role})
        message(FATAL_ERROR "CPACK_ARGOP_TOOLS names a tool of no role known: ${tool}")
    endif()
    set(id "SPDXRef-Tool-${role}")
    list(APPEND tool_ids "${id}")
    json_string(summary "${argop_tool_${role}}")
    argop_debian_package("${path}" found)
    if(found)
        string(REPLACE "|" ";" found "${found}")
        list(GET found 0 package)
        list(GET found 1 version)
        list(GET found 2 source)
        list(GET found 3 source_version)
        list(GET found 4 arch)
        json_string(name "${package}")
        json_string(version_json "${version}")
        json_string(origin "the Debian package ${package} ${version} (${arch}), built from the Debian source package ${source} ${source_version}")
        purl_version(purl "${version}")
        string(APPEND tool_packages ",
    {
      \"SPDXID\": \"${id}\",
      \"name\": ${name},
      \"versionInfo\": ${version_json},
      \"supplier\": \"Organization: Debian\",
      \"downloadLocation\": \"NOASSERTION\",
      \"filesAnalyzed\": false,
      \"licenseConcluded\": \"NOASSERTION\",
      \"licenseDeclared\": \"NOASSERTION\",
      \"copyrightText\": \"NOASSERTION\",
      \"summary\": ${summary},
      \"sourceInfo\": ${origin},
      \"primaryPackagePurpose\": \"APPLICATION\",
      \"externalRefs\": [{\"referenceCategory\": \"PACKAGE-MANAGER\", \"referenceType\": \"purl\", \"referenceLocator\": \"pkg:deb/debian/${package}@${purl}?arch=${arch}\"}]
    }")
    else()
        # A tool of the builder's own, or a system without dpkg: by its
        # path, from nobody known.
        get_filename_component(file_name "${path}" NAME)
        json_string(name "${file_name}")
        json_string(origin "the builder's own ${path}, which no Debian package holds")
        string(APPEND tool_packages ",
    {
      \"SPDXID\": \"${id}\",
      \"name\": ${name},
      \"supplier\": \"NOASSERTION\",
      \"downloadLocation\": \"NOASSERTION\",
      \"filesAnalyzed\": false,
      \"licenseConcluded\": \"NOASSERTION\",
      \"licenseDeclared\": \"NOASSERTION\",
      \"copyrightText\": \"NOASSERTION\",
      \"summary\": ${summary},
      \"sourceInfo\": ${origin},
      \"primaryPackagePurpose\": \"APPLICATION\"
    }")
    endif()
endforeach()

# The components of the record, each an SPDX package (sbom_packages) with
# its relationship to argop (sbom_relationships, from argop_id).
set(argop_id "SPDXRef-Package-${CPACK_PACKAGE_NAME}")
set(sbom_packages "")
set(sbom_relationships "")
# One SPDX package of a Debian source package's part: ID, the files and the
# packages that gave them, their licence, and how argop holds them (LINK,
# an SPDX relationship); NOTE, where given, says why.
function(argop_sbom_part id files packages licence link note)
    json_string(source_json "${component_source}")
    json_string(version_json "${component_version}")
    json_string(summary "${component_name}: ${files}")
    json_string(licence_json "${licence}")
    string(REPLACE " " ", " binaries "${packages}")
    set(s "s")
    if(NOT binaries MATCHES ",")
        set(s "")
    endif()
    json_string(origin "Debian source package ${component_source} ${component_version}, from the Debian package${s} ${binaries}")
    purl_version(purl "${component_version}")
    set(comment "")
    if(note)
        json_string(note "${note}")
        set(comment "
      \"licenseComments\": ${note},")
    endif()
    set(sbom_packages "${sbom_packages},
    {
      \"SPDXID\": \"${id}\",
      \"name\": ${source_json},
      \"versionInfo\": ${version_json},
      \"supplier\": \"Organization: Debian\",
      \"downloadLocation\": \"NOASSERTION\",
      \"filesAnalyzed\": false,
      \"licenseConcluded\": ${licence_json},
      \"licenseDeclared\": ${licence_json},${comment}
      \"copyrightText\": \"NOASSERTION\",
      \"summary\": ${summary},
      \"sourceInfo\": ${origin},
      \"primaryPackagePurpose\": \"LIBRARY\",
      \"externalRefs\": [{\"referenceCategory\": \"PACKAGE-MANAGER\", \"referenceType\": \"purl\", \"referenceLocator\": \"pkg:deb/debian/${component_source}@${purl}?arch=source\"}]
    }" PARENT_SCOPE)
    set(sbom_relationships "${sbom_relationships},
    {\"spdxElementId\": \"${argop_id}\", \"relationshipType\": \"${link}\", \"relatedSpdxElement\": \"${id}\"}" PARENT_SCOPE)
endfunction()

# A source that the program holds both ways (GCC's: libstdc++ linked in,
# libgcc_s.so.1 at run time) has a line for each, and a package for each.
set(argop_both "")
foreach(line IN LISTS components)
    argop_component_read("${line}")
    list(APPEND argop_both "${component_source}|${component_version}|${component_link}")
endforeach()
foreach(line IN LISTS components)
    argop_component_read("${line}")
    # An SPDX id holds letters, digits, dots and hyphens.
    string(REGEX REPLACE "[^A-Za-z0-9.-]" "-" id "${component_source}")
    string(FIND ";${argop_both};" ";${component_source}|${component_version}|static;" argop_static_too)
    if(component_link STREQUAL "dynamic" AND argop_static_too GREATER -1)
        string(APPEND id "-shared")
    endif()
    set(link STATIC_LINK)
    if(component_link STREQUAL "dynamic")
        set(link DYNAMIC_LINK)
    endif()
    if(component_origin STREQUAL "builder")
        # A file of the builder's own: by its checksum and path, from
        # nobody known, under no licence known.
        set(id "SPDXRef-Builder-${id}-${component_version}")
        json_string(source_json "${component_source}")
        json_string(version_json "${component_version}")
        json_string(summary "${component_name}: ${component_files}")
        json_string(origin "the builder's own file ${component_packages}, which no Debian package holds")
        string(APPEND sbom_packages ",
    {
      \"SPDXID\": \"${id}\",
      \"name\": ${source_json},
      \"supplier\": \"NOASSERTION\",
      \"downloadLocation\": \"NOASSERTION\",
      \"filesAnalyzed\": false,
      \"checksums\": [{\"algorithm\": \"SHA256\", \"checksumValue\": ${version_json}}],
      \"licenseConcluded\": \"NOASSERTION\",
      \"licenseDeclared\": \"NOASSERTION\",
      \"copyrightText\": \"NOASSERTION\",
      \"summary\": ${summary},
      \"sourceInfo\": ${origin},
      \"primaryPackagePurpose\": \"LIBRARY\"
    }")
        string(APPEND sbom_relationships ",
    {\"spdxElementId\": \"${argop_id}\", \"relationshipType\": \"${link}\", \"relatedSpdxElement\": \"${id}\"}")
        continue()
    endif()
    # The shared library that the program is linked against, then what it
    # holds of the same source all the same; or all that it holds of it.
    argop_component_part(dynamic)
    if(part_files)
        argop_sbom_part("SPDXRef-Package-${id}" "${part_files}" "${part_packages}" "${part_licence}" DYNAMIC_LINK "")
        argop_component_part(static)
        if(part_files)
            argop_sbom_part("SPDXRef-Package-${id}-static" "${part_files}" "${part_packages}" "${part_licence}"
                            STATIC_LINK "The files of the ${component_name} that every program linked against its \
shared library holds, and this one too, linked against that library at run time. The licence's exception lets any \
program hold them without restriction coming from their use, so argop's licenseConcluded does not take it in, as the \
RPM's License does not.")
        endif()
    else()
        argop_component_part(static)
        argop_sbom_part("SPDXRef-Package-${id}" "${part_files}" "${part_packages}" "${part_licence}" STATIC_LINK "")
    endif()
endforeach()

# What argop's program is under as it stands, the RPM's License: argop's MIT
# and the licences of what it holds statically; that of the source package,
# the licences of its files, as REUSE names them in LICENSES/, and the text
# of each licence of its own.
set(extracted "")
if(argop_source_package)
    file(GLOB texts RELATIVE "${CPACK_ARGOP_SOURCE_STAGE}/LICENSES" "${CPACK_ARGOP_SOURCE_STAGE}/LICENSES/*.txt")
    list(SORT texts)
    set(licences MIT)
    foreach(text IN LISTS texts)
        string(REGEX REPLACE "\\.txt$" "" licence "${text}")
        if(NOT licence IN_LIST licences)
            list(APPEND licences "${licence}")
        endif()
        if(licence MATCHES "^LicenseRef-")
            file(READ "${CPACK_ARGOP_SOURCE_STAGE}/LICENSES/${text}" body)
            json_string(body "${body}")
            if(extracted)
                string(APPEND extracted ", ")
            endif()
            string(APPEND extracted "{\"licenseId\": \"${licence}\", \"extractedText\": ${body}}")
        endif()
    endforeach()
    list(JOIN licences " AND " concluded)
    if(extracted)
        set(extracted "
  \"hasExtractedLicensingInfos\": [${extracted}],")
    endif()
else()
    argop_component_licences(concluded unknown ${components})
    if(unknown)
        set(concluded NOASSERTION)
    endif()
endif()
json_string(concluded "${concluded}")

# string(TIMESTAMP) takes SOURCE_DATE_EPOCH, which cpack has from the
# configure (cmake/cpack-project.cmake).
string(TIMESTAMP created "%Y-%m-%dT%H:%M:%SZ" UTC)

# The files of this run, and which of them are packages of a program (the
# debug files name those).
set(made ${CPACK_PACKAGE_FILES} ${CPACK_ARGOP_MADE_FILES})
set(debug_pattern "(\\.debug|\\.ddeb)$|-dbgsym_|-debuginfo-")
set(programs "")
foreach(file IN LISTS made)
    get_filename_component(file_name "${file}" NAME)
    if(NOT file_name MATCHES "${debug_pattern}")
        list(APPEND programs "${file_name}")
    endif()
endforeach()
list(JOIN programs ", " programs)
foreach(release IN LISTS made)
    get_filename_component(file_name "${release}" NAME)
    file(SHA256 "${release}" sum)
    json_string(name "${file_name}")
    json_string(program_name "${CPACK_PACKAGE_NAME}")
    json_string(version "${CPACK_PACKAGE_VERSION}")
    set(purpose APPLICATION)
    set(summary "")
    if(argop_source_package)
        set(purpose SOURCE)
        set(info "argop's source: the files of its tree that its list names (git ls-files, or an unpacked source package's MANIFEST), with that list as MANIFEST")
    else()
        set(info "built from argop's source package, ${CPACK_SOURCE_PACKAGE_FILE_NAME}.tar.gz")
        if(file_name MATCHES "${debug_pattern}")
            # The program that it belongs to, with what it holds.
            set(purpose FILE)
            json_string(summary "the debug information of argop's program in ${programs}, which its build ID names: what that program holds and how it was built")
            set(summary "
      \"summary\": ${summary},")
        endif()
    endif()
    json_string(info "${info}")
    purl_version(purl "${CPACK_PACKAGE_VERSION}")
    set(packages "{
      \"SPDXID\": \"${argop_id}\",
      \"name\": ${program_name},
      \"versionInfo\": ${version},
      \"packageFileName\": ${name},
      \"supplier\": \"Organization: argop developers\",
      \"downloadLocation\": \"NOASSERTION\",
      \"filesAnalyzed\": false,
      \"checksums\": [{\"algorithm\": \"SHA256\", \"checksumValue\": \"${sum}\"}],
      \"licenseConcluded\": ${concluded},
      \"licenseDeclared\": \"MIT\",
      \"copyrightText\": \"NOASSERTION\",${summary}
      \"sourceInfo\": ${info},
      \"primaryPackagePurpose\": \"${purpose}\",
      \"externalRefs\": [{\"referenceCategory\": \"PACKAGE-MANAGER\", \"referenceType\": \"purl\", \"referenceLocator\": \"pkg:generic/${CPACK_PACKAGE_NAME}@${purl}\"}]
    }${sbom_packages}${tool_packages}")
    set(relationships "{\"spdxElementId\": \"SPDXRef-DOCUMENT\", \"relationshipType\": \"DESCRIBES\", \"relatedSpdxElement\": \"${argop_id}\"}${sbom_relationships}")
    foreach(id IN LISTS tool_ids)
        string(APPEND relationships ",
    {\"spdxElementId\": \"${id}\", \"relationshipType\": \"BUILD_TOOL_OF\", \"relatedSpdxElement\": \"${argop_id}\"}")
    endforeach()
    # CPack made the file in its own folder, and copies it out after this.
    set(sbom "${CPACK_PACKAGE_DIRECTORY}/${file_name}.spdx.json")
    file(WRITE "${sbom}" "{
  \"spdxVersion\": \"SPDX-2.3\",
  \"dataLicense\": \"CC0-1.0\",
  \"SPDXID\": \"SPDXRef-DOCUMENT\",
  \"name\": ${name},
  \"documentNamespace\": \"https://spdx.org/spdxdocs/${file_name}-${sum}\",
  \"creationInfo\": {\"created\": \"${created}\", \"creators\": [\"Organization: argop developers\", \"Tool: argop-cmake-sbom\"]},
  \"documentDescribes\": [\"${argop_id}\"],${extracted}
  \"packages\": [
    ${packages}
  ],
  \"relationships\": [
    ${relationships}
  ]
}
")
    message(STATUS "- SBOM: ${sbom} generated.")
endforeach()
