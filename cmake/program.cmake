# How an executable of argop is linked: statically by default, and on Windows without wildcard expansion.
option(ARGOP_STATIC "Link argop statically: faster start, no run-time libraries beside it" ON)

# mingw-w64's C runtime expands * and ? in arguments only when CRT_glob.o is
# linked; CRT_noglob.o pins its default, so another toolchain default cannot
# turn expansion on behind our back.
if(MINGW)
    execute_process(
        COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=CRT_noglob.o
        OUTPUT_VARIABLE ARGOP_CRT_NOGLOB OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${ARGOP_CRT_NOGLOB}")
        message(FATAL_ERROR "CRT_noglob.o not found by ${CMAKE_CXX_COMPILER}")
    endif()
endif()

function(argop_program target)
    if(ARGOP_STATIC)
        target_link_options(${target} PRIVATE -static)
    endif()
    if(MINGW)
        target_link_libraries(${target} PRIVATE "${ARGOP_CRT_NOGLOB}")
    endif()
endfunction()
