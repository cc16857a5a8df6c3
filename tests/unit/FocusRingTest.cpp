#include "ui/FocusRing.h"

#include <gtest/gtest.h>

namespace kobrlin::ui {
namespace {

TEST(FocusRing, MovesRoundTheStopsBothWays)
{
    FocusRing ring;
    ring.setStops({10, 11, 12});
    EXPECT_EQ(ring.current(), std::nullopt);
    EXPECT_EQ(ring.next(), 10);
    EXPECT_EQ(ring.next(), 11);
    EXPECT_EQ(ring.next(), 12);
    EXPECT_EQ(ring.next(), 10);
    EXPECT_EQ(ring.previous(), 12);
    ring.clear();
    EXPECT_EQ(ring.previous(), 12);
}

TEST(FocusRing, NewStopsKeepTheHighlightOnlyWhereItStillIs)
{
    FocusRing ring;
    ring.setStops({1, 2, 3});
    ring.next();
    ring.next();
    ring.setStops({4, 2}); // a panel opened beside the highlighted button
    EXPECT_EQ(ring.current(), 2);
    ring.setStops({5, 6}, 6); // the dialog opened: its preferred stop
    EXPECT_EQ(ring.current(), 6);
    ring.setStops({7}, 9); // preferred but no stop
    EXPECT_EQ(ring.current(), std::nullopt);
    ring.setStops({});
    EXPECT_EQ(ring.next(), std::nullopt);
    EXPECT_EQ(ring.previous(), std::nullopt);
}

} // namespace
} // namespace kobrlin::ui
