// Label masks are looked up one by one or thousands at once through the same table, which grows
// as texts come: every way must answer the one mask of each text.
#include "paint/labelmaskcache.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(LabelMaskCacheTest, EachTextHasOneMaskHoweverItIsLookedUp)
{
    CLabelMaskCache cache;
    cache.SetFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // Enough texts that the table grows several times, some alike but for one byte or their end.
    std::vector<std::string> names;
    for (int i = 0; i < 700; ++i)
        names.push_back((i % 3 ? "Hall " : "Hall of the long name ") + std::to_string(i));
    names.push_back("Hall 1 ");
    names.push_back("");
    // New texts in the first batch; in the second a mix of known ones, new ones and one twice.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string_view> texts;
        for (size_t i = size_t(round); i < names.size(); i += 2)
            texts.push_back(names[i]);
        texts.push_back(names[5]);
        std::vector<const CLabelMask*> masks;
        cache.GetMasks(texts, 640, masks);
        ASSERT_EQ(masks.size(), texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            ASSERT_NE(masks[i], nullptr);
            EXPECT_EQ(masks[i]->text, texts[i]) << "round " << round;
            EXPECT_EQ(masks[i], &cache.GetMask(texts[i])) << texts[i];
        }
    }
    EXPECT_NE(&cache.GetMask("Hall 1"), &cache.GetMask("Hall 1 "));
    EXPECT_FALSE(cache.GetMask("Hall 12").dots.empty());
    EXPECT_TRUE(cache.GetMask("").dots.empty());
    // A text only looked up one by one is found by the next batch.
    const CLabelMask& single = cache.GetMask("Low Room");
    std::vector<const CLabelMask*> masks;
    cache.GetMasks({"Low Room", "Hall 3"}, 640, masks);
    EXPECT_EQ(masks[0], &single);
}
