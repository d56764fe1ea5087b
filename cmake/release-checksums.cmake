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
# signature and the per-file .sha256 files (each a checksum of one file in
# the list); cpack's staging folder, copies of the files made on the way
# (a static tarball's among them), is no part of the release and is
# removed first, so that the folder is the release as it stands (the next
# cpack makes it again). SHA256SUMS.asc is a detached,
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
# its own notices say, is one only with that part's source beside it, as
# corresponding-source fetches it: without it the release stops here.
# Each tarball and zip is read (cmake/release-sources.cmake); those held
# back for their sources wait in a folder of their own, beside this one.
include("${CMAKE_CURRENT_LIST_DIR}/release-sources.cmake")
file(GLOB archives "${DIR}/*.tar.gz" "${DIR}/*.zip")
set(work "$ENV{TMPDIR}")
if(NOT IS_DIRECTORY "${work}")
    set(work /tmp)
endif()
string(RANDOM LENGTH 12 id)
set(work "${work}/argop-notices-${id}")
foreach(archive IN LISTS archives)
    argop_release_refusal("${archive}" "${DIR}" why "${work}")
    if(why)
        get_filename_component(release "${archive}" NAME)
        message(NOTICE "${why}")
        message(FATAL_ERROR "The release stops: ${release} lacks the source of what it holds.")
    endif()
endforeach()

file(REMOVE_RECURSE "${DIR}/_CPack_Packages")
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${DIR}" "${DIR}/*")
list(FILTER files EXCLUDE REGEX "^(SHA256SUMS(\\.asc)?$)|\\.sha256$")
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
