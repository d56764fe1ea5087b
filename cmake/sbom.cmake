# Run by CPack after it has made a release file (CPACK_POST_BUILD_SCRIPTS, last): its SBOM beside it, FILE.spdx.json, in SPDX 2.3 JSON.
#
# The SBOM names the release file with its SHA-256, argop in it with its
# version and licence, and each component of the record of argop's link
# (cmake/link-record.cmake): its Debian source package and version, the
# binary packages that provided it, its licence, and how argop holds it, a
# static link or a dependency at run time. It is dated SOURCE_DATE_EPOCH,
# and its namespace is made from the file's checksum, so that it repeats.
if(CPACK_INSTALLED_DIRECTORIES OR NOT CPACK_ARGOP_COMPONENTS)
    return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/component-record.cmake")
file(STRINGS "${CPACK_ARGOP_COMPONENTS}" components)

# VALUE as a JSON string: backslashes, quotes and control characters
# escaped.
function(json_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\t" "\\t" value "${value}")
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

# string(TIMESTAMP) takes SOURCE_DATE_EPOCH, which cpack has from the
# configure (cmake/cpack-project.cmake).
string(TIMESTAMP created "%Y-%m-%dT%H:%M:%SZ" UTC)

foreach(release IN LISTS CPACK_PACKAGE_FILES)
    if(NOT release MATCHES "\\.(deb|rpm|tar\\.gz|zip)$")
        continue()
    endif()
    get_filename_component(file_name "${release}" NAME)
    file(SHA256 "${release}" sum)

    json_string(name "${file_name}")
    json_string(program_name "${CPACK_PACKAGE_NAME}")
    json_string(version "${CPACK_PACKAGE_VERSION}")
    json_string(source_info "built from argop's source package, ${CPACK_SOURCE_PACKAGE_FILE_NAME}.tar.gz")
    set(argop_id "SPDXRef-Package-${CPACK_PACKAGE_NAME}")
    # What the file's program is under as it stands, the RPM's License:
    # argop's MIT and the licences of what it holds statically.
    argop_component_licences(concluded unknown ${components})
    if(unknown)
        set(concluded NOASSERTION)
    endif()
    json_string(concluded "${concluded}")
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
      \"copyrightText\": \"NOASSERTION\",
      \"sourceInfo\": ${source_info},
      \"primaryPackagePurpose\": \"APPLICATION\",
      \"externalRefs\": [{\"referenceCategory\": \"PACKAGE-MANAGER\", \"referenceType\": \"purl\", \"referenceLocator\": \"pkg:generic/${CPACK_PACKAGE_NAME}@${purl}\"}]
    }")
    set(relationships "{\"spdxElementId\": \"SPDXRef-DOCUMENT\", \"relationshipType\": \"DESCRIBES\", \"relatedSpdxElement\": \"${argop_id}\"}")
    set(argop_both "")
    foreach(line IN LISTS components)
        argop_component_read("${line}")
        list(APPEND argop_both "${component_source}|${component_version}|${component_link}")
    endforeach()
    foreach(line IN LISTS components)
        argop_component_read("${line}")
        # An SPDX id holds letters, digits, dots and hyphens.
        string(REGEX REPLACE "[^A-Za-z0-9.-]" "-" id "${component_source}")
        json_string(source_json "${component_source}")
        json_string(version_json "${component_version}")
        json_string(summary "${component_name}: ${component_files}")
        json_string(licence_json "${component_licence}")
        if(component_origin STREQUAL "builder")
            # A file of the builder's own: by its checksum and path, from
            # nobody known, under no licence known.
            set(id "SPDXRef-Builder-${id}-${component_version}")
            json_string(origin "the builder's own file ${component_packages}, which no Debian package holds")
            string(APPEND packages ",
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
        else()
            # A source that the program holds both ways (GCC's: libstdc++
            # linked in, libgcc_s.so.1 at run time) is a package for each,
            # with the files of each.
            string(FIND ";${argop_both};" ";${component_source}|${component_version}|static;" argop_static_too)
            if(component_link STREQUAL "dynamic" AND argop_static_too GREATER -1)
                string(APPEND id "-shared")
            endif()
            set(id "SPDXRef-Package-${id}")
            string(REPLACE " " ", " binaries "${component_packages}")
            json_string(origin "Debian source package ${component_source} ${component_version}, from the Debian packages ${binaries}")
            purl_version(purl "${component_version}")
            string(APPEND packages ",
    {
      \"SPDXID\": \"${id}\",
      \"name\": ${source_json},
      \"versionInfo\": ${version_json},
      \"supplier\": \"Organization: Debian\",
      \"downloadLocation\": \"NOASSERTION\",
      \"filesAnalyzed\": false,
      \"licenseConcluded\": ${licence_json},
      \"licenseDeclared\": ${licence_json},
      \"copyrightText\": \"NOASSERTION\",
      \"summary\": ${summary},
      \"sourceInfo\": ${origin},
      \"primaryPackagePurpose\": \"LIBRARY\",
      \"externalRefs\": [{\"referenceCategory\": \"PACKAGE-MANAGER\", \"referenceType\": \"purl\", \"referenceLocator\": \"pkg:deb/debian/${component_source}@${purl}?arch=source\"}]
    }")
        endif()
        if(component_link STREQUAL "static")
            string(APPEND relationships ",
    {\"spdxElementId\": \"${argop_id}\", \"relationshipType\": \"STATIC_LINK\", \"relatedSpdxElement\": \"${id}\"}")
        else()
            string(APPEND relationships ",
    {\"spdxElementId\": \"${id}\", \"relationshipType\": \"RUNTIME_DEPENDENCY_OF\", \"relatedSpdxElement\": \"${argop_id}\"}")
        endif()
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
  \"documentDescribes\": [\"${argop_id}\"],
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
