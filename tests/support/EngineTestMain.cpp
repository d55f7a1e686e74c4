// The test runner's main: every test runs in fresh engine services, made before the
// fixture is set up and ended after it is torn down, so no test sees another's state and
// none resets globals by hand.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/EngineServices.h"

namespace {

class FreshEngine : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        services_ = std::make_unique<engine::EngineServices>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { services_.reset(); }

private:
    std::unique_ptr<engine::EngineServices> services_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Suite-level set-up runs outside any test: it gets services of its own that last the
    // whole run, beneath each test's fresh ones.
    engine::EngineServices suite;
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine);
    return RUN_ALL_TESTS();
}
