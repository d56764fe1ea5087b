// The report that argop owes for its arguments, as the end-to-end tests compute it.
#include <iostream>
#include <string>
#include <vector>

#include "lines.h"

int main(int argc, char* argv[])
{
    std::vector<std::string> const args(argv + 1, argv + argc);
    std::cout << lines(args);
    return std::cout.flush() ? 0 : 1;
}
