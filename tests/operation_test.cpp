// The default operation's own cases: every argument is answered with the word "operation".
#include <gtest/gtest.h>

#include <string>

#include "lines.h"
#include "operation.h"

namespace {

TEST(operation, answers_operation_whatever_the_input)
{
    for (std::string const& in :
         {std::string(), std::string("alpha"), std::string("\t\n:"), byte_range(0, 255),
          std::string(1 << 20, 'x'), std::string(3, '\0')}) {
        EXPECT_EQ(operation(in), "operation") << "input of " << in.size() << " bytes";
    }
}

} // namespace
