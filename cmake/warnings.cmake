# Compiler warnings shared by every target of the project, as an interface library.
add_library(argop_warnings INTERFACE)
if(MSVC)
    target_compile_options(argop_warnings INTERFACE /W4 /permissive-)
else()
    target_compile_options(
        argop_warnings
        INTERFACE
            -Wall
            -Wextra
            -Wpedantic
            -Wconversion
            -Wsign-conversion
            -Wshadow
            -Wcast-qual
            -Wold-style-cast
            -Wnon-virtual-dtor
            -Woverloaded-virtual
            -Wnull-dereference
            -Wdouble-promotion
            -Wformat=2
            -Wimplicit-fallthrough
            -Wundef
    )
endif()
