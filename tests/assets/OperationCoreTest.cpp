#include <gtest/gtest.h>

#include "OperationTestSupport.h"

namespace assets::testing {
namespace {

using OperationCoreTest = PumpTest;

TEST_F(OperationCoreTest, Smoke) {
    ZeltManager rm;
    auto op = std::make_shared<StepOperation<int>>(2, 7);
    AsyncOperationHandle<int> h = rm.StartOperation(op, {});
    Frame();
    EXPECT_FALSE(h.IsDone());
    Frame();
    EXPECT_EQ(h.Result(), 7);
    auto c = rm.CreateCompletedOperation<int>(3, "");
    auto chain = rm.CreateChainOperation<int>(AsyncOperationHandle<>(c), [&](AsyncOperationHandle<> d) {
        return rm.CreateCompletedOperation<int>(d.Result().As<int>() + 1, "");
    });
    auto chain2 = rm.CreateChainOperation<int, int>(c, [&](AsyncOperationHandle<int> d) {
        return rm.CreateCompletedOperation<int>(d.Result() + 2, "");
    });
    EXPECT_EQ(chain.WaitForCompletion(), 4);
    EXPECT_EQ(chain2.WaitForCompletion(), 5);
}

}  // namespace
}  // namespace assets::testing
