# Run by the target release-checksums (cmake -P): one checksum list over every release file in the package folder, SHA256SUMS, and its signature where the builder names a key.
#
# -D DIR=FOLDER  the package folder
# -D KEY=ID      the GnuPG key that signs the list, an id or fingerprint in
#                the builder's own GnuPG home; empty: ARGOP_SIGNING_KEY
#                from the environment, and none when that is empty too
# -D GPG=TOOL    gpg
#
# The list is sha256sum's format, one file a line, by its path in the
# folder, sorted bytewise, so that `sha256sum -c --ignore-missing
# SHA256SUMS` checks what a user downloaded. It leaves out the list and its
# signature, the per-file .sha256 files (each a checksum of one file in
# the list) and cpack's staging folder. SHA256SUMS.asc is a detached,
# ASCII-armoured signature of the list; a list made without a key leaves
# no signature of an earlier one beside it.
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${DIR}")
    message(FATAL_ERROR "${DIR}, the package folder, does not exist: make the release files first.")
endif()
if("${KEY}" STREQUAL "")
    set(KEY "$ENV{ARGOP_SIGNING_KEY}")
endif()

# A release file whose program holds a part under the LGPL statically, as
# its SBOM says, is one only with that part's source beside it, as
# corresponding-source fetches it: without it the release stops here. What
# a program linked against a library at run time holds of it all the same
# (the C library's start files, which every such program holds) is under
# the library's link exception, and asks for no source.
file(GLOB sboms "${DIR}/*.spdx.json")
foreach(sbom IN LISTS sboms)
    file(READ "${sbom}" json)
    string(JSON count LENGTH "${json}" relationships)
    string(JSON packages LENGTH "${json}" packages)
    math(EXPR last "${count} - 1")
    math(EXPR last_package "${packages} - 1")
    set(shared "")
    foreach(i RANGE ${last})
        string(JSON kind GET "${json}" relationships ${i} relationshipType)
        string(JSON id GET "${json}" relationships ${i} relatedSpdxElement)
        if(kind STREQUAL "DYNAMIC_LINK")
            foreach(j RANGE ${last_package})
                string(JSON package_id GET "${json}" packages ${j} SPDXID)
                if(package_id STREQUAL id)
                    string(JSON name GET "${json}" packages ${j} name)
                    string(JSON version ERROR_VARIABLE none GET "${json}" packages ${j} versionInfo)
                    list(APPEND shared "${name}@${version}")
                endif()
            endforeach()
        endif()
    endforeach()
    foreach(i RANGE ${last})
        string(JSON kind GET "${json}" relationships ${i} relationshipType)
        string(JSON id GET "${json}" relationships ${i} relatedSpdxElement)
        if(NOT kind STREQUAL "STATIC_LINK")
            continue()
        endif()
        foreach(j RANGE ${last_package})
            string(JSON package_id GET "${json}" packages ${j} SPDXID)
            string(JSON licence GET "${json}" packages ${j} licenseDeclared)
            if(NOT package_id STREQUAL id OR NOT licence MATCHES "LGPL")
                continue()
            endif()
            string(JSON name GET "${json}" packages ${j} name)
            string(JSON version GET "${json}" packages ${j} versionInfo)
            if("${name}@${version}" IN_LIST shared)
                continue()
            endif()
            file(GLOB dsc "${DIR}/corresponding-source/${name}_${version}/*.dsc")
            if(NOT dsc)
                get_filename_component(release "${sbom}" NAME)
                string(REGEX REPLACE "\\.spdx\\.json$" "" release "${release}")
                # On one line, as a user searches for it.
                message(NOTICE "${release} holds ${name} ${version} under the LGPL, and its source is not beside it in "
                               "${DIR}/corresponding-source/${name}_${version}/: without it, it is no release file. "
                               "Fetch it (cmake --build BUILD --target corresponding-source), or leave ${release} out "
                               "of the release.")
                message(FATAL_ERROR "The release stops: ${release} lacks the source of what it holds.")
            endif()
        endforeach()
    endforeach()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${DIR}" "${DIR}/*")
list(FILTER files EXCLUDE REGEX "^(_CPack_Packages/|SHA256SUMS(\\.asc)?$)|\\.sha256$")
list(SORT files)
if(NOT files)
    message(FATAL_ERROR "${DIR} holds no release file to list: make the release files first.")
endif()
set(text "")
foreach(file IN LISTS files)
    # sha256sum writes such a name escaped, with a backslash before the
    # line: a list that names one plainly would not check.
    string(FIND "${file}" "\\" backslash)
    if(NOT backslash EQUAL -1 OR file MATCHES "[\n\r]")
        message(FATAL_ERROR "${DIR}/${file}: a release file's name holds a backslash or a line end.")
    endif()
    file(SHA256 "${DIR}/${file}" sum)
    string(APPEND text "${sum}  ${file}\n")
endforeach()
file(WRITE "${DIR}/SHA256SUMS" "${text}")
list(LENGTH files count)

file(REMOVE "${DIR}/SHA256SUMS.asc")
if("${KEY}" STREQUAL "")
    message(STATUS "${DIR}/SHA256SUMS: ${count} release files, not signed (name a key in ARGOP_SIGNING_KEY to sign)")
    return()
endif()
if(NOT GPG)
    message(FATAL_ERROR "The list is to be signed with the key ${KEY}, and gpg was not found (Debian: apt-get install gnupg).")
endif()
execute_process(COMMAND "${GPG}" --batch --yes --armor --local-user "${KEY}" --output "${DIR}/SHA256SUMS.asc"
                        --detach-sign "${DIR}/SHA256SUMS"
                RESULT_VARIABLE failed)
if(failed)
    file(REMOVE "${DIR}/SHA256SUMS.asc")
    message(FATAL_ERROR "gpg could not sign ${DIR}/SHA256SUMS with the key ${KEY}.")
endif()
message(STATUS "${DIR}/SHA256SUMS: ${count} release files, signed with ${KEY} in SHA256SUMS.asc")
