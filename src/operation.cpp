// The operation linked into argop: it answers every argument with the same word.
#include "operation.h"

// What the docs say that it computes, and an argument with its answer,
// which the build asks the linked program before the docs say so:
// docs: answers every argument with the word "operation"
// docs example: alpha -> operation

std::string operation(std::string /*input*/)
{
    return "operation";
}
