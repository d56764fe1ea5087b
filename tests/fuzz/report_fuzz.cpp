// libFuzzer target: whatever the arguments, the loop writes exactly their report lines, with the
// operation that is linked in, up to any argument on which it throws.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "lines.h"
#include "report.h"

namespace {

// The input is the argument vector behind the program's name, its
// arguments separated by NUL bytes as they are in memory.
std::vector<std::string> split(std::string const& input)
{
    std::vector<std::string> args;
    if (input.empty()) {
        return args;
    }
    std::size_t start = 0;
    for (std::size_t nul = input.find('\0'); nul != std::string::npos;
         nul = input.find('\0', start)) {
        args.push_back(input.substr(start, nul - start));
        start = nul + 1;
    }
    args.push_back(input.substr(start));
    return args;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): libFuzzer hands over bytes
    std::string const input(reinterpret_cast<char const*>(data), size);
    std::vector<std::string> const args = split(input);

    std::vector<char const*> argv{"argop"};
    for (auto const& a : args) {
        argv.push_back(a.c_str());
    }
    argv.push_back(nullptr);

    // An operation that throws on an argument ends the loop there, its
    // exception passed on, after the lines before it.
    std::ostringstream out;
    owed_report const expected = owed(args);
    try {
        if (!report(out, static_cast<int>(args.size() + 1), argv.data()) || !out ||
            expected.status != 0) {
            std::abort();
        }
    } catch (...) {
        if (expected.status == 0 || message_of(std::current_exception()) != expected.err) {
            std::abort();
        }
    }
    if (out.str() != expected.out) {
        std::abort();
    }
    return 0;
}
