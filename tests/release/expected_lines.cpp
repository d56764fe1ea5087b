// The report that argop owes for its arguments, as the end-to-end tests compute it.
#include <iostream>
#include <string>
#include <vector>

#include "lines.h"

int main(int argc, char* argv[])
{
    std::vector<std::string> const args(argv + 1, argv + argc);
    owed_report const report = owed(args);
    std::cout << report.out;
    std::cerr << report.err;
    return std::cout.flush() && std::cerr.flush() ? report.status : 2;
}
