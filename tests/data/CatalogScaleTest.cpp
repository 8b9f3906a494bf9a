// Crafted lists a hostile game could hold: ids in any order and huge counts of
// empty records must load in time linear in the file and in memory that stays
// proportional to it.

#include "data/LD_Player.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <functional>

namespace tarnwell {
namespace {

// A hero list of `count` items whose ids come from `idAt`; each item is a
// bare closing 0, or a name when `named`.
TBytes HeroList(uint32_t count, const std::function<uint32_t(uint32_t)>& idAt, bool named)
{
    TStreamWriter writer;
    WriteBer(writer, count);
    for (uint32_t i = 0; i < count; ++i) {
        WriteBer(writer, idAt(i));
        if (named) {
            WriteBer(writer, 0x01);
            WriteText(writer, "Hero");
        }
        writer.WriteByte(0);
    }
    return writer.Take();
}

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST(CatalogScale, CraftedListsLoadInIdOrderWithMemoryProportionalToTheFile)
{
    struct TCase {
        const char* What;
        uint32_t Count;
        std::function<uint32_t(uint32_t)> IdAt;
        bool Named;
        size_t Expected; // items after loading
    };
    const uint32_t n = 300000;
    const TCase cases[] = {
        {"descending ids", n, [&](uint32_t i) { return n - i; }, true, n},
        {"ids from both ends", n / 10, [&](uint32_t i) { return i % 2 ? i / 2 + 1 : n / 10 - i / 2; }, false, n / 10},
        {"every id twice", n, [&](uint32_t i) { return i % (n / 2) + 1; }, true, n / 2},
        {"a million empty heroes", 1000000, [](uint32_t i) { return i + 1; }, false, 1000000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TBytes bytes = HeroList(c.Count, c.IdAt, c.Named);
        const size_t before = HeapInUse();
        {
            TLcfPlayer heroes;
            TStreamReader stream(bytes);
            heroes.LoadFromStream(stream);
            const size_t used = HeapInUse() - before;
            ASSERT_EQ(heroes.Count(), c.Expected);
            for (size_t i = 0; i < heroes.Count(); ++i)
                ASSERT_EQ(heroes.Items(i)->Id(), static_cast<int32_t>(i + 1));
            // A record costs its object, never a copy of each field's chunk.
            RecordProperty(std::string("bytesPerItem ") + c.What, std::to_string(used / c.Expected));
            EXPECT_LT(used / c.Expected, sizeof(TLcfPlayerItem) + 64) << used << " bytes";
            if (c.Count == n / 10) {
                TStreamWriter again;
                heroes.SaveToStream(again);
                EXPECT_EQ(again.Bytes(), HeroList(
                                             c.Count, [](uint32_t i) { return i + 1; }, false));
            }
        }
    }
}

} // namespace
} // namespace tarnwell
