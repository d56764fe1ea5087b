// Test data shared by the suites: byte ranges, and the report argop owes for a list of arguments.
#pragma once

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "operation.h"

// Bytes first to last, in order, as one string.
inline std::string byte_range(int first, int last)
{
    std::string s;
    for (int c = first; c <= last; ++c) {
        s += static_cast<char>(c);
    }
    return s;
}

// What argop owes for args, with the operation that is linked in, whatever
// it is: each argument, ":\t", what the operation returns for it, and "\n";
// and where the operation throws, the lines of the arguments before that
// one, then its message and status 1. Nothing here knows what it computes;
// its own test gives it an operation of the test's.
struct owed_report {
    std::string out;
    std::string err;
    int status = 0;
};

// argop's message for what the operation threw: "argop: " and its what(),
// cut to the message's 256 bytes with its line feed kept.
inline std::string message_of(std::exception_ptr const& thrown)
{
    std::string what;
    try {
        std::rethrow_exception(thrown);
    } catch (std::bad_alloc const&) {
        what = "memory exhausted";
    } catch (std::exception const& e) {
        what = e.what() != nullptr ? e.what() : "the operation failed";
    } catch (...) {
        what = "the operation failed";
    }
    constexpr std::size_t room = 256 - sizeof("argop: ");
    return "argop: " + what.substr(0, room) + "\n";
}

inline owed_report owed(std::vector<std::string> const& args,
                        std::string (*op)(std::string) = operation)
{
    owed_report owed;
    for (auto const& a : args) {
        std::string result;
        try {
            result = op(a);
        } catch (...) {
            owed.err = message_of(std::current_exception());
            owed.status = 1;
            break;
        }
        owed.out += a;
        owed.out += ":\t";
        owed.out += result;
        owed.out += '\n';
    }
    return owed;
}

// The report lines alone, for a test that owes them whatever the operation
// did after them.
inline std::string lines(std::vector<std::string> const& args)
{
    return owed(args).out;
}
