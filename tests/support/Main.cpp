#include "runtime/Log.h"

#include <gtest/gtest.h>

namespace {
/// A test that provokes a fault takes it with `Faults::Take()`; any that is left fails the test.
class FaultCheck : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override
    {
        for (const std::string& fault : Faults::Take())
            ADD_FAILURE() << "Unexpected fault: " << fault;
    }
};
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FaultCheck);
    return RUN_ALL_TESTS();
}
