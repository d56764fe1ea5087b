# The one engine that fills every shipped text from its template, and, run after the link (cmake -P), a page of the docs made with what the linked program answers and what its operation's source says of it.
#
# -D TEXT=FILE       what the configure wrote for the page (cmake/install.cmake): its TEMPLATE and the values that
#                    the configure knows
# -D OUTPUT=FILE     the page
# -D KIND=man|text   a man page (roff), or a plain text with CR LF line ends
# -D PROGRAM=FILE    the linked program, or empty where it cannot run here
# -D EMULATOR=LIST   what runs it: qemu, Wine, or nothing
# -D SOURCE=FILE     the operation's source, or empty for a library target
# -D SUMMARY=TEXT    what the builder says it computes, or empty
#
# The page says after "The operation in this build" SUMMARY, or the source's line "// docs: SENTENCE" where the
# program answers as its line "// docs example: ARGUMENT -> ANSWER" says; else that it is not described here, and
# this script says why. Its examples, the part "@IF ARGOP_EXAMPLES@", stay only where the program ran.
cmake_minimum_required(VERSION 3.25)

# argop_fill(OUT TEXT NAME): the template TEXT (NAME in messages) filled. @VAR@ becomes the value of VAR, and a part
# between a line "@IF [NOT ]CONDITION@" and a line "@END@" stays only where CONDITION holds (or does not); parts may
# hold parts. A CONDITION is a variable, or "WORD ARGS": the function argop_if_WORD(HOLDS PART ARGS) of the caller
# says whether it holds and may fill the part, whose own names are filled already but for those that only it gives.
# Whatever would ship with a marker in it stops the fill.
function(argop_fill out text name)
    # The text begins with a line feed of its own, so that a marker on its first line is found as on any other.
    set(text "\n${text}")
    set(depth 0)
    set(part_0 "")
    while(TRUE)
        string(FIND "${text}" "\n@IF " at)
        string(FIND "${text}" "\n@END@\n" end)
        if(at EQUAL -1 OR (end GREATER -1 AND end LESS at))
            set(at ${end})
        endif()
        string(SUBSTRING "${text}" 1 ${at} chunk)
        string(REGEX MATCHALL "@[A-Za-z_][A-Za-z0-9_]*@" names "${chunk}")
        list(REMOVE_DUPLICATES names)
        foreach(marker IN LISTS names)
            string(REPLACE "@" "" variable "${marker}")
            if(DEFINED ${variable})
                string(REPLACE "${marker}" "${${variable}}" chunk "${chunk}")
            endif()
        endforeach()
        string(APPEND part_${depth} "${chunk}")
        if(at EQUAL -1)
            break()
        endif()
        math(EXPR at "${at} + 1")
        string(SUBSTRING "${text}" ${at} -1 text)
        string(REGEX MATCH "^[^\n]*" marker "${text}")
        string(LENGTH "${marker}" length)
        string(SUBSTRING "${text}" ${length} -1 text)
        if(marker MATCHES "^@IF (NOT )?([^@]+)@$")
            math(EXPR depth "${depth} + 1")
            set(negated_${depth} "${CMAKE_MATCH_1}")
            set(condition_${depth} "${CMAKE_MATCH_2}")
            set(marker_${depth} "${marker}")
            set(part_${depth} "")
            continue()
        elseif(NOT marker STREQUAL "@END@" OR depth EQUAL 0)
            message(FATAL_ERROR "${name}: \"${marker}\" is no \"@IF [NOT ]CONDITION@\", or an \"@END@\" without its \"@IF\"")
        endif()
        set(condition "${condition_${depth}}")
        set(part "${part_${depth}}")
        set(holds OFF)
        set(test "")
        if(condition MATCHES "^([A-Za-z]+) (.*)$")
            set(test "argop_if_${CMAKE_MATCH_1}")
            set(what "${CMAKE_MATCH_2}")
        endif()
        if(COMMAND "${test}")
            cmake_language(CALL "${test}" holds part "${what}")
        elseif(NOT DEFINED "${condition}")
            # A misspelt name would drop or keep its part quietly.
            message(FATAL_ERROR "${name}: \"${marker_${depth}}\" names no test of this text, and no variable that "
                                "this build defines")
        elseif(${condition})
            set(holds ON)
        endif()
        if(negated_${depth})
            set(holds NOT ${holds})
        endif()
        math(EXPR depth "${depth} - 1")
        if(${holds})
            string(APPEND part_${depth} "${part}")
        endif()
    endwhile()
    if(depth GREATER 0)
        message(FATAL_ERROR "${name}: \"${marker_${depth}}\" has no \"@END@\"")
    endif()
    if(part_0 MATCHES "@([A-Za-z_][A-Za-z0-9_]*)@")
        message(FATAL_ERROR "${name}: @${CMAKE_MATCH_1}@, which this build does not define here")
    endif()
    set(${out} "${part_0}" PARENT_SCOPE)
endfunction()

# argop_wrap(OUT TEXT WIDTH HEAD MORE [COUNTED]): the words of TEXT in lines of at most WIDTH columns, the first after
# HEAD and the others after MORE. COUNTED measures an archive's count of members, libc_nonshared.a(1), as one digit,
# so that another operation, which takes more or fewer of them, breaks the lines at the same words.
function(argop_wrap out text width head more)
    # A semicolon would part a list: it stands as another character here.
    string(ASCII 1 semicolon)
    string(REPLACE ";" "${semicolon}" text "${text}")
    string(REGEX REPLACE "[ \n]+" ";" words "${text}")
    set(wrapped "")
    set(prefix "${head}")
    set(row "")
    foreach(word IN LISTS words)
        set(measured "${prefix}${row} ${word}")
        if(ARGV5)
            string(REGEX REPLACE "\\([0-9]+\\)" "(N)" measured "${measured}")
        endif()
        string(LENGTH "${measured}" length)
        if(row STREQUAL "")
            set(row "${word}")
        elseif(length GREATER width)
            string(APPEND wrapped "${prefix}${row}\n")
            set(prefix "${more}")
            set(row "${word}")
        else()
            string(APPEND row " ${word}")
        endif()
    endforeach()
    string(REPLACE "${semicolon}" ";" wrapped "${wrapped}${prefix}${row}")
    set(${out} "${wrapped}" PARENT_SCOPE)
endfunction()

# Included for the engine alone, as cmake/notices.cmake does.
if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    return()
endif()
include("${TEXT}")

# The report that the program writes for ARGS, with its line ends as LF, or, where it cannot run here, the reason in
# failed's place.
function(argop_answer out failed)
    execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${ARGN} OUTPUT_VARIABLE said RESULT_VARIABLE status
                    ERROR_VARIABLE errors)
    string(REPLACE "\r\n" "\n" said "${said}")
    set(${out} "${said}" PARENT_SCOPE)
    set(${failed} "" PARENT_SCOPE)
    if(NOT status EQUAL 0)
        list(JOIN ARGN "' '" shown)
        set(${failed} "${PROGRAM} '${shown}' ended with ${status}: ${errors}" PARENT_SCOPE)
    endif()
endfunction()

set(from_source "")
set(argument "")
if(SOURCE)
    file(STRINGS "${SOURCE}" lines REGEX "^// docs( example)?: ")
    foreach(line IN LISTS lines)
        if(line MATCHES "^// docs: (.+)$")
            set(from_source "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^// docs example: (.*) -> (.*)$")
            set(argument "${CMAKE_MATCH_1}")
            set(answer "${CMAKE_MATCH_2}")
        endif()
    endforeach()
endif()

# The examples run the program on alpha and 'two words', or, for an operation that fails on those (one of numbers,
# say), on its source's example argument. A program that does not run here (an emulator without what it needs, Wine
# without its 32-bit part), or fails on both, gives the docs no examples, and no word on what it computes.
set(arguments alpha "two words")
if(PROGRAM)
    argop_answer(ARGOP_EXAMPLE failed ${arguments})
    if(failed AND NOT argument STREQUAL "")
        set(arguments "${argument}")
        argop_answer(ARGOP_EXAMPLE failed ${arguments})
    endif()
    if(failed)
        message(WARNING "The docs show no examples, and do not say what the operation computes: ${failed}")
        set(PROGRAM "")
    endif()
endif()

# A builder's summary stands as given; the source's sentence only where the program answers as its example says.
set(ARGOP_OPERATION_SENTENCE "${SUMMARY}")
if(ARGOP_OPERATION_SENTENCE STREQUAL "" AND from_source)
    if(argument STREQUAL "")
        message(WARNING "${SOURCE} says what its operation computes and gives no \"// docs example: ARGUMENT -> "
                        "ANSWER\" that shows it: the docs leave the sentence out.")
    elseif(NOT PROGRAM)
        message(STATUS "The docs leave out what ${SOURCE} says of its operation: the program cannot run here to show it.")
    else()
        argop_answer(said failed "${argument}")
        if(said STREQUAL "${argument}:\t${answer}\n")
            set(ARGOP_OPERATION_SENTENCE "${from_source}")
        else()
            string(REPLACE "\t" "\\t" said "${said}")
            string(REPLACE "\n" "\\n" said "${said}")
            message(WARNING "${SOURCE} says that its operation ${from_source}, and answers \"${argument}\" with "
                            "\"${answer}\"; the linked program wrote \"${said}\". The docs leave the sentence out: "
                            "mend the operation, or what its source says of it.")
        endif()
    endif()
endif()
if(ARGOP_OPERATION_SENTENCE STREQUAL "" AND PROGRAM)
    set(ARGOP_OPERATION_SENTENCE "is not described here; the examples show what it answers")
elseif(ARGOP_OPERATION_SENTENCE STREQUAL "")
    set(ARGOP_OPERATION_SENTENCE "is not described here")
endif()

# The example's command line, quoted as its shell reads it: a POSIX shell's single quotes on the man page, cmd.exe's
# double quotes in the Windows readme.
set(ARGOP_EXAMPLE_COMMAND "")
foreach(word IN LISTS arguments)
    if(NOT word MATCHES "^[A-Za-z0-9_.,:/=+-]+$" AND KIND STREQUAL "man")
        string(REPLACE "'" "'\\''" word "${word}")
        set(word "'${word}'")
    elseif(NOT word MATCHES "^[A-Za-z0-9_.,:/=+-]+$")
        string(REPLACE "\"" "\\\"" word "${word}")
        set(word "\"${word}\"")
    endif()
    if(NOT DEFINED ARGOP_EXAMPLE_FIRST)
        set(ARGOP_EXAMPLE_FIRST "${word}")
    endif()
    string(APPEND ARGOP_EXAMPLE_COMMAND " ${word}")
endforeach()
string(STRIP "${ARGOP_EXAMPLE_COMMAND}" ARGOP_EXAMPLE_COMMAND)

# TEXT as a terminal or a console shows it, and so as the page can hold it in UTF-8: each maximal part of an
# ill-formed sequence as one U+FFFD, as Unicode recommends. CMake's strings are bytes: the hex digits of what is left
# are matched against a run of ASCII or a whole character, else against the longest part of one that can begin there.
function(argop_shown text out)
    string(ASCII 239 191 189 fffd)
    set(c "[89ab][0-9a-f]")
    string(JOIN "" whole "^(([0-7][0-9a-f])+|(c[2-9a-f]|d[0-9a-f])${c}|e0[ab][0-9a-f]${c}|(e[1-9a-c]|e[ef])${c}${c}"
                "|ed[89][0-9a-f]${c}|f0(9[0-9a-f]|[ab][0-9a-f])${c}${c}|f[1-3]${c}${c}${c}|f48[0-9a-f]${c}${c})")
    string(JOIN "" cut "^(e0[ab][0-9a-f]|(e[1-9a-c]|e[ef])${c}|ed[89][0-9a-f]|f0(9[0-9a-f]|[ab][0-9a-f])(${c})?"
                "|f[1-3]${c}(${c})?|f48[0-9a-f](${c})?|..)")
    string(HEX "${text}" hex)
    set(shown "")
    set(at 0)
    while(NOT hex STREQUAL "")
        string(REGEX MATCH "${whole}" part "${hex}")
        string(LENGTH "${part}" digits)
        math(EXPR bytes "${digits} / 2")
        string(SUBSTRING "${text}" ${at} ${bytes} char)
        if(digits EQUAL 0)
            string(REGEX MATCH "${cut}" part "${hex}")
            string(LENGTH "${part}" digits)
            math(EXPR bytes "${digits} / 2")
            set(char "${fffd}")
        endif()
        string(APPEND shown "${char}")
        math(EXPR at "${at} + ${bytes}")
        string(SUBSTRING "${hex}" ${digits} -1 hex)
    endwhile()
    set(${out} "${shown}" PARENT_SCOPE)
endfunction()

set(ARGOP_EXAMPLE_OD "")
if(PROGRAM)
    string(REGEX REPLACE "\n$" "" ARGOP_EXAMPLE "${ARGOP_EXAMPLE}")
    argop_shown("${ARGOP_EXAMPLE}" ARGOP_EXAMPLE)
    if(KIND STREQUAL "man")
        find_program(OD od REQUIRED)
        list(GET arguments 0 word)
        execute_process(COMMAND ${EMULATOR} "${PROGRAM}" "${word}" COMMAND "${OD}" -An -c
                        OUTPUT_VARIABLE ARGOP_EXAMPLE_OD COMMAND_ERROR_IS_FATAL ANY)
        string(REGEX REPLACE "\n$" "" ARGOP_EXAMPLE_OD "${ARGOP_EXAMPLE_OD}")
    endif()
endif()

if(KIND STREQUAL "man")
    # As roff reads it: a backslash is an escape, a dash a hyphen unless escaped, and a line that starts with a dot or
    # a quote a request.
    foreach(text IN ITEMS ARGOP_OPERATION_SENTENCE ARGOP_EXAMPLE ARGOP_EXAMPLE_OD ARGOP_EXAMPLE_COMMAND ARGOP_EXAMPLE_FIRST)
        string(REPLACE "\\" "\\e" ${text} "${${text}}")
        string(REPLACE "-" "\\-" ${text} "${${text}}")
        string(REPLACE "'" "\\(aq" ${text} "${${text}}")
        string(REGEX REPLACE "(^|\n)([.])" "\\1\\\\&\\2" ${text} "${${text}}")
    endforeach()
else()
    # Indented as the readme shows a console.
    string(REPLACE "\n" "\n    " ARGOP_EXAMPLE "    ${ARGOP_EXAMPLE}")
endif()
file(READ "${TEMPLATE}" page)
if(NOT page MATCHES "(^|\n)@IF ARGOP_EXAMPLES@\n")
    message(FATAL_ERROR "${TEMPLATE} has no part \"@IF ARGOP_EXAMPLES@\" ... \"@END@\" for its examples")
endif()
set(ARGOP_EXAMPLES "${PROGRAM}")
argop_fill(page "${page}" "${TEMPLATE}")
if(KIND STREQUAL "text")
    string(REPLACE "\r\n" "\n" page "${page}")
    string(REPLACE "\n" "\r\n" page "${page}")
endif()
file(WRITE "${OUTPUT}" "${page}")
