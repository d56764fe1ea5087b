// A test-only operation that fails on some inputs: it doubles a number, as a user might write it.
#include <cerrno>
#include <exception>
#include <stdexcept>
#include <string>

#include "operation.h"

std::string operation(std::string input)
{
    // Something that is not a std::exception, as any C++ code may throw.
    if (input == "none") {
        throw 0;
    }
    // A fault that ends the process through std::terminate with no
    // exception in flight: an explicit call, and a rethrow with nothing to
    // rethrow.
    if (input == "terminate") {
        std::terminate();
    }
    if (input == "rethrow") {
        throw;
    }
    // An exception that leaves a function that may not throw, with ENOMEM
    // left in errno by whatever came before: a fault all the same.
    if (input == "escapes") {
        errno = ENOMEM;
        [&input]() noexcept { input = std::to_string(std::stol(input)); }();
    }
    // What the C++ runtime does where memory ran out even for the
    // exception that would say so: the failed allocation left ENOMEM.
    if (input == "exhausted") {
        errno = ENOMEM;
        std::terminate();
    }
    // An exception that says whatever follows "say:", however long.
    if (input.starts_with("say:")) {
        throw std::runtime_error(input.substr(4));
    }
    // std::invalid_argument, or std::out_of_range, for anything else that
    // is not a number that a long holds.
    return std::to_string(2 * std::stol(input));
}
