#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

using engine::EngineServices;

struct Counter {
    int value = 0;
};

// Records the order in which states end, and may touch other state while it ends.
std::vector<std::string>* g_ended = nullptr;
struct First {
    ~First() {
        if (g_ended) g_ended->push_back("first");
    }
};
struct Second {
    ~Second() {
        if (g_ended) g_ended->push_back("second");
        // A state that ends may still use the services; what it makes then ends too.
        EngineServices::Current().Get<Counter>().value = 7;
    }
};

TEST(EngineServicesTest, EachServicesObjectHasItsOwnStateAndTheOuterOneComesBack) {
    EngineServices& outer = EngineServices::Current();
    outer.Get<Counter>().value = 3;
    {
        EngineServices inner;
        EXPECT_EQ(&EngineServices::Current(), &inner);
        EXPECT_EQ(EngineServices::Current().Get<Counter>().value, 0);
        EngineServices::Current().Get<Counter>().value = 5;
    }
    EXPECT_EQ(&EngineServices::Current(), &outer);
    EXPECT_EQ(EngineServices::Current().Get<Counter>().value, 3);
}

TEST(EngineServicesTest, StatesEndNewestFirstAndWhatTheyMakeWhileEndingEndsToo) {
    std::vector<std::string> ended;
    g_ended = &ended;
    {
        EngineServices services;
        services.Get<First>();
        services.Get<Second>();
    }
    g_ended = nullptr;
    EXPECT_EQ(ended, (std::vector<std::string>{"second", "first"}));
}

// A state whose making waits for a worker that uses other state (the game's sounds are made
// so): the services must not hold their lock while a state is made.
struct MadeWithAWorker {
    int seen = std::async(std::launch::async, [] { return ++EngineServices::Current().Get<Counter>().value; }).get();
};

TEST(EngineServicesTest, AStateMayBeMadeWithTheHelpOfAnotherThread) {
    EXPECT_EQ(EngineServices::Current().Get<MadeWithAWorker>().seen, 1);
    EXPECT_EQ(EngineServices::Current().Get<MadeWithAWorker>().seen, 1);
}

TEST(EngineServicesTest, FirstTimeIsTrueOncePerServicesObject) {
    struct Tag {};
    EXPECT_TRUE(EngineServices::Current().FirstTime<Tag>());
    EXPECT_FALSE(EngineServices::Current().FirstTime<Tag>());
    EngineServices fresh;
    EXPECT_TRUE(EngineServices::Current().FirstTime<Tag>());
}

TEST(EngineServicesTest, AFreshWorldHasFreshEngineState) {
    // The random source and the log sinks are engine state: a new services object starts
    // them afresh, so one test's seed or capture never reaches another.
    engine::Random::InitState(99);
    const int seeded = engine::Random::Range(0, 1000000);
    engine::LogCapture outerLog;
    {
        EngineServices fresh;
        engine::Random::InitState(99);
        EXPECT_EQ(engine::Random::Range(0, 1000000), seeded);
        engine::Log::Warning("inside");
    }
    EXPECT_FALSE(outerLog.Contains("inside"));
}

}  // namespace
