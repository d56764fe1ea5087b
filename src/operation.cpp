// The operation linked into argop: it answers every argument with the same word.
#include "operation.h"

std::string operation(std::string /*input*/)
{
    return "operation";
}
