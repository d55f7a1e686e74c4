/*
 * Checks that a list reports the elements it gains and loses, and that a download status turns its
 * counts into a fraction. Both list events write into one vector, so their relative order is
 * checked too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/ListWithEvents.h"
#include "assets/ZeltDownloadStatus.h"

namespace assets {
namespace {

TEST(ListWithEventsTest, ReportsAddedAndRemovedElements) {
    ListWithEvents<std::string> list;
    std::vector<std::string> events;
    list.OnElementAdded += [&](const std::string& s) { events.push_back("+" + s); };
    list.OnElementRemoved += [&](const std::string& s) { events.push_back("-" + s); };
    list.Add("a");
    list.Insert(0, "b");
    // The list is now b, a, so index 1 replaces "a".
    list.Set(1, "c");            // old removed, then new added
    EXPECT_FALSE(list.Remove("x"));  // absent: no report
    list.Add("d");
    list.RemoveAt(0);
    EXPECT_TRUE(list.Contains("c"));
    EXPECT_EQ(list.IndexOf("d"), 1);
    list.Clear();
    EXPECT_EQ(events, (std::vector<std::string>{"+a", "+b", "-a", "+c", "+d", "-b", "-c", "-d"}));
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_THROW(list.RemoveAt(0), engine::ArgumentOutOfRangeException);
    // An insert position may equal the count, which is 0 here, but not exceed it.
    EXPECT_THROW(list.Insert(1, "z"), engine::ArgumentOutOfRangeException);
}

TEST(ZeltDownloadStatusTest, PercentOfTheTotalOrByDoneFlag) {
    struct Case {
        int64_t total, downloaded;
        bool done;
        float percent;
    };
    // The done flag decides only without a positive total: -1 with done set gives 1.0.
    const Case cases[] = {{200, 50, false, 0.25f}, {0, 0, true, 1.0f}, {0, 0, false, 0.0f}, {-1, 5, true, 1.0f}};
    for (const auto& c : cases) {
        ZeltDownloadStatus s{c.total, c.downloaded, c.done};
        EXPECT_FLOAT_EQ(s.Percent(), c.percent) << c.total << " " << c.downloaded;
    }
}

}  // namespace
}  // namespace assets
