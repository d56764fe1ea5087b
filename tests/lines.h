// The report that argop owes for a list of arguments, built from its definition.
#pragma once

#include <string>
#include <vector>

inline std::string lines(std::vector<std::string> const& args)
{
    std::string all;
    for (auto const& a : args) {
        all += a + ":\toperation\n";
    }
    return all;
}
