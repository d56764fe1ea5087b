# The one engine that fills every shipped text from its template, and, run after the link (cmake -P), a page of the docs made with what the linked program answers and what its operation's source says of it.
#
# -D TEXT=FILE       what the configure wrote for the page (cmake/install.cmake):
#                    its TEMPLATE and the values that the configure knows
# -D OUTPUT=FILE     the page
# -D KIND=man|text   a man page (roff), or a plain text with CR LF line ends
# -D PROGRAM=FILE    the linked program, or empty where it cannot run here
# -D EMULATOR=LIST   what runs it: qemu, Wine, or nothing
# -D SOURCE=FILE     the operation's source, or empty for a library target
# -D SUMMARY=TEXT    what the builder says it computes, or empty
#
# @ARGOP_OPERATION_SENTENCE@ is what the page says after "The operation in
# this build": SUMMARY, or the source's line "// docs: SENTENCE" where the
# program answers as its line "// docs example: ARGUMENT -> ANSWER" says;
# else that it is not described here, and this script says why.
# @ARGOP_EXAMPLE@ is the report of `argop alpha 'two words'` (or of the
# source's example argument, where the program fails on those), and
# @ARGOP_EXAMPLE_OD@ that of the first as od -An -c shows it;
# @ARGOP_EXAMPLE_COMMAND@ and @ARGOP_EXAMPLE_FIRST@ are the arguments as the
# page's shell is given them. The part "@IF ARGOP_EXAMPLES@" stays only
# where the program ran.
cmake_minimum_required(VERSION 3.25)

# argop_fill(OUT TEXT NAME): the template TEXT (NAME in messages) filled.
# @VAR@ becomes the value of VAR, and a part between a line
# "@IF [NOT ]CONDITION@" and a line "@END@" stays only where CONDITION holds
# (or does not); parts may hold parts. A CONDITION is a variable, or
# "WORD ARGS": the function argop_if_WORD(HOLDS PART ARGS) of the caller
# says whether it holds and may fill the part, whose own names are filled
# already but for those that only it gives. A name that is not defined, a
# part without its end and an end without its part stop the fill: the text
# would ship with a marker in it.
function(argop_fill out text name)
    set(text "\n${text}")
    set(depth 0)
    set(part_0 "")
    while(TRUE)
        string(FIND "${text}" "\n@IF " at)
        string(FIND "${text}" "\n@END@\n" end)
        if(at EQUAL -1 OR (end GREATER -1 AND end LESS at))
            set(at ${end})
        endif()
        # The text always begins with a line feed of its own, so that a
        # marker on its first line is found as on any other.
        string(SUBSTRING "${text}" 1 -1 chunk)
        if(at GREATER -1)
            string(SUBSTRING "${text}" 1 ${at} chunk)
            math(EXPR at "${at} + 1")
            string(SUBSTRING "${text}" ${at} -1 text)
        endif()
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
        elseif(NOT marker STREQUAL "@END@")
            message(FATAL_ERROR "${name}: a part for some builds that is not \"@IF [NOT ]CONDITION@\" ... \"@END@\"")
        elseif(depth EQUAL 0)
            message(FATAL_ERROR "${name}: an \"@END@\" without its \"@IF\"")
        endif()
        set(condition "${condition_${depth}}")
        set(part "${part_${depth}}")
        if(condition MATCHES "^[A-Za-z0-9_]+$")
            # A misspelt name would drop or keep its part quietly.
            if(NOT DEFINED ${condition})
                message(FATAL_ERROR "${name}: \"${marker_${depth}}\" names ${condition}, which this build does not define")
            endif()
            set(holds OFF)
            if(${condition})
                set(holds ON)
            endif()
        else()
            string(REGEX MATCH "^([A-Za-z]+) (.*)$" test "${condition}")
            set(test "${CMAKE_MATCH_1}")
            set(what "${CMAKE_MATCH_2}")
            if(NOT COMMAND argop_if_${test})
                message(FATAL_ERROR "${name}: \"${marker_${depth}}\" names no variable, and no test that this text has")
            endif()
            cmake_language(CALL argop_if_${test} holds part "${what}")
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

# argop_wrap(OUT TEXT WIDTH HEAD MORE [COUNTED]): the words of TEXT in lines
# of at most WIDTH columns, the first after HEAD and the others after MORE.
# COUNTED measures an archive's count of members, libc_nonshared.a(1), as
# one digit, so that another operation, which takes more or fewer of them,
# breaks the lines at the same words.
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

# Included for the engine alone, as cmake/record-texts.cmake does.
if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    return()
endif()
include("${TEXT}")

# The report that the program writes for ARGS, with its line ends as LF,
# or, where it cannot run here, the reason in ok's place.
function(argop_answer out ok)
    execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${ARGN} OUTPUT_VARIABLE said RESULT_VARIABLE status
                    ERROR_VARIABLE errors)
    string(REPLACE "\r\n" "\n" said "${said}")
    set(${out} "${said}" PARENT_SCOPE)
    set(${ok} "" PARENT_SCOPE)
    if(NOT status EQUAL 0)
        list(JOIN ARGN "' '" shown)
        set(${ok} "${PROGRAM} '${shown}' ended with ${status}: ${errors}" PARENT_SCOPE)
    endif()
endfunction()

# What the operation's source says that it computes, and the example of it.
set(sentence "${SUMMARY}")
set(from_source "")
set(argument "")
if(SOURCE)
    file(STRINGS "${SOURCE}" lines REGEX "^// docs( example)?: ")
    foreach(line IN LISTS lines)
        if(line MATCHES "^// docs: (.+)$" AND sentence STREQUAL "")
            set(from_source "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^// docs example: (.*) -> (.*)$")
            set(argument "${CMAKE_MATCH_1}")
            set(answer "${CMAKE_MATCH_2}")
        endif()
    endforeach()
endif()

# The examples run the program on alpha and 'two words', or, for an
# operation that fails on those (one of numbers, say), on its source's
# example argument. A program that does not run here (an emulator without
# what it needs, Wine without its 32-bit part), or fails on both, gives the
# docs no examples, and no word on what it computes.
set(arguments alpha "two words")
if(PROGRAM)
    argop_answer(example failed ${arguments})
    if(failed AND NOT argument STREQUAL "")
        set(arguments "${argument}")
        argop_answer(example failed_too ${arguments})
        if(NOT failed_too)
            set(failed "")
        endif()
    endif()
    if(failed)
        message(WARNING "The docs show no examples, and do not say what the operation computes: ${failed}")
        set(PROGRAM "")
    endif()
endif()

if(sentence STREQUAL "" AND from_source)
    set(sentence "${from_source}")
    if(argument STREQUAL "")
        message(WARNING "${SOURCE} says what its operation computes and gives no \"// docs example: ARGUMENT -> "
                        "ANSWER\" that shows it: the docs leave the sentence out.")
        set(sentence "")
    elseif(NOT PROGRAM)
        message(STATUS "The docs leave out what ${SOURCE} says of its operation: the program cannot run here to show it.")
        set(sentence "")
    else()
        argop_answer(said failed "${argument}")
        if(NOT said STREQUAL "${argument}:\t${answer}\n")
            string(REPLACE "\t" "\\t" said "${said}")
            string(REPLACE "\n" "\\n" said "${said}")
            message(WARNING "${SOURCE} says that its operation ${sentence}, and answers \"${argument}\" with "
                            "\"${answer}\"; the linked program wrote \"${said}\". The docs leave the sentence out: "
                            "mend the operation, or what its source says of it.")
            set(sentence "")
        endif()
    endif()
endif()
if(sentence STREQUAL "")
    set(sentence "is not described here; the examples show what it answers")
    if(NOT PROGRAM)
        set(sentence "is not described here")
    endif()
endif()

# The example's command line, quoted as its shell reads it: a POSIX
# shell's single quotes on the man page, cmd.exe's double quotes in the
# Windows readme.
set(command "")
foreach(word IN LISTS arguments)
    if(NOT word MATCHES "^[A-Za-z0-9_.,:/=+-]+$")
        if(KIND STREQUAL "man")
            string(REPLACE "'" "'\\''" word "${word}")
            set(word "'${word}'")
        else()
            string(REPLACE "\"" "\\\"" word "${word}")
            set(word "\"${word}\"")
        endif()
    endif()
    string(APPEND command " ${word}")
endforeach()
string(STRIP "${command}" command)
list(GET arguments 0 first)
if(NOT first MATCHES "^[A-Za-z0-9_.,:/=+-]+$")
    string(REPLACE "'" "'\\''" first "${first}")
    set(first "'${first}'")
endif()

# TEXT as a terminal or a console shows it, and so as the page can hold it
# in UTF-8: each maximal part of an ill-formed sequence as one U+FFFD, as
# Unicode recommends. CMake's strings are bytes: past each run of ASCII,
# the hex digits of the next four bytes are matched against a whole
# character, else against the longest part of one that can begin there.
function(argop_shown text out)
    set(codes "")
    foreach(code RANGE 128 255)
        list(APPEND codes ${code})
    endforeach()
    string(ASCII ${codes} high)
    string(ASCII 239 191 189 fffd)
    set(c "[89ab][0-9a-f]")
    string(JOIN "" whole "^((c[2-9a-f]|d[0-9a-f])${c}|e0[ab][0-9a-f]${c}|(e[1-9a-c]|e[ef])${c}${c}|ed[89][0-9a-f]${c}"
                "|f0(9[0-9a-f]|[ab][0-9a-f])${c}${c}|f[1-3]${c}${c}${c}|f48[0-9a-f]${c}${c})")
    string(JOIN "" cut "^(e0[ab][0-9a-f]|(e[1-9a-c]|e[ef])${c}|ed[89][0-9a-f]|f0(9[0-9a-f]|[ab][0-9a-f])(${c})?"
                "|f[1-3]${c}(${c})?|f48[0-9a-f](${c})?|..)")
    set(shown "")
    while(NOT text STREQUAL "")
        string(REGEX MATCH "^[^${high}]+" part "${text}")
        string(LENGTH "${part}" bytes)
        if(bytes EQUAL 0)
            string(SUBSTRING "${text}" 0 4 next)
            string(HEX "${next}" hex)
            string(REGEX MATCH "${whole}" part "${hex}")
            set(char "")
            if(part STREQUAL "")
                string(REGEX MATCH "${cut}" part "${hex}")
                set(char "${fffd}")
            endif()
            string(LENGTH "${part}" bytes)
            math(EXPR bytes "${bytes} / 2")
            if(char STREQUAL "")
                string(SUBSTRING "${next}" 0 ${bytes} char)
            endif()
            set(part "${char}")
        endif()
        string(APPEND shown "${part}")
        string(SUBSTRING "${text}" ${bytes} -1 text)
    endwhile()
    set(${out} "${shown}" PARENT_SCOPE)
endfunction()

set(example_od "")
if(PROGRAM)
    string(REGEX REPLACE "\n$" "" example "${example}")
    argop_shown("${example}" example)
    if(KIND STREQUAL "man")
        find_program(OD od REQUIRED)
        list(GET arguments 0 word)
        execute_process(COMMAND ${EMULATOR} "${PROGRAM}" "${word}" OUTPUT_FILE "${OUTPUT}.alpha" COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND "${OD}" -An -c "${OUTPUT}.alpha" OUTPUT_VARIABLE example_od COMMAND_ERROR_IS_FATAL ANY)
        file(REMOVE "${OUTPUT}.alpha")
        string(REGEX REPLACE "\n$" "" example_od "${example_od}")
    endif()
endif()

if(KIND STREQUAL "man")
    # As roff reads it: a backslash is an escape, a dash a hyphen unless
    # escaped, and a line that starts with a dot or a quote a request.
    foreach(text IN ITEMS sentence example example_od command first)
        string(REPLACE "\\" "\\e" ${text} "${${text}}")
        string(REPLACE "-" "\\-" ${text} "${${text}}")
        string(REPLACE "'" "\\(aq" ${text} "${${text}}")
        string(REGEX REPLACE "(^|\n)([.])" "\\1\\\\&\\2" ${text} "${${text}}")
    endforeach()
endif()
if(KIND STREQUAL "text")
    # Indented as the readme shows a console.
    string(REPLACE "\n" "\n    " example "    ${example}")
endif()
file(READ "${TEMPLATE}" page)
if(NOT page MATCHES "(^|\n)@IF ARGOP_EXAMPLES@\n")
    message(FATAL_ERROR "${TEMPLATE} has no part \"@IF ARGOP_EXAMPLES@\" ... \"@END@\" for its examples")
endif()
set(ARGOP_EXAMPLES "${PROGRAM}")
set(ARGOP_OPERATION_SENTENCE "${sentence}")
set(ARGOP_EXAMPLE_OD "${example_od}")
set(ARGOP_EXAMPLE_COMMAND "${command}")
set(ARGOP_EXAMPLE_FIRST "${first}")
set(ARGOP_EXAMPLE "${example}")
argop_fill(page "${page}" "${TEMPLATE}")
if(KIND STREQUAL "text")
    string(REPLACE "\r\n" "\n" page "${page}")
    string(REPLACE "\n" "\r\n" page "${page}")
endif()
file(WRITE "${OUTPUT}" "${page}")
