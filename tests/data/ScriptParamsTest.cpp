// Script line parameters live inside the line up to a few, on the heap past
// that; copies, moves and resizes must keep every value across that border.

#include "data/ScriptParams.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>

namespace tarnwell {
namespace {

TEST(ScriptParams, KeepTheirValuesInsideTheLineAndOnTheHeap)
{
    const size_t inlineCapacity = TLcfScriptParams::InlineCapacity;
    for (size_t count : {size_t{0}, inlineCapacity, inlineCapacity + 1, size_t{40}}) {
        SCOPED_TRACE(count);
        std::vector<int32_t> expected(count);
        std::iota(expected.begin(), expected.end(), -3);
        TLcfScriptParams params;
        for (int32_t value : expected)
            params.push_back(value);
        ASSERT_EQ(params.size(), count);
        EXPECT_TRUE(std::equal(params.begin(), params.end(), expected.begin(), expected.end()));

        TLcfScriptParams copy = params;
        EXPECT_EQ(copy, params);
        TLcfScriptParams moved = std::move(copy);
        EXPECT_EQ(moved, params);
        EXPECT_TRUE(copy.empty());
        copy = moved; // the moved-from object is usable again
        EXPECT_EQ(copy, TLcfScriptParams(expected));

        moved = TLcfScriptParams{1, 2};
        EXPECT_EQ(moved, (TLcfScriptParams{1, 2}));
        moved.resize(count + 3); // new elements read 0
        EXPECT_EQ(moved[1], 2);
        EXPECT_EQ(moved[2], 0);
        EXPECT_EQ(moved[count + 2], 0);
    }
}

} // namespace
} // namespace tarnwell
