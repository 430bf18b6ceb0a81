// The fast paths of the world objects against the plain ways they stand for: names held in place
// or on the heap as a string holds them, keywords as CompareNoCase matches them, numbers as the
// expression evaluator reads them.
#include "foundation/textutil.h"
#include "script/cexpression.h"
#include "support/logcapture.h"
#include "world/cobjbase.h"
#include "world/cobjname.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ObjName, HoldsEveryTextAsAStringDoes)
{
    const std::string texts[] = {"",
                                 "a",
                                 "gold coin",
                                 std::string(22, 'x'),
                                 std::string(23, 'y'),
                                 "townsperson 1234567 of the far east",
                                 "Caf\xe9"};
    CObjName name;
    EXPECT_STREQ(name.Get(), "");
    // Each text after each other, so that every change between in place and on the heap is made.
    for (const std::string& before : texts) {
        for (const std::string& text : texts) {
            name.Set(before.c_str());
            name.Set(text.c_str());
            EXPECT_EQ(std::string(name.Get()), text) << "after '" << before << "'";
        }
    }
    // A part of the name itself, held in place and on the heap.
    for (const std::string& text : {std::string("gold coin"), std::string(40, 'z') + "end"}) {
        name.Set(text.c_str());
        name.Set(name.Get() + 2);
        EXPECT_EQ(std::string(name.Get()), text.substr(2));
        name.Set(name.Get());
        EXPECT_EQ(std::string(name.Get()), text.substr(2));
    }
    name.Set(nullptr);
    EXPECT_STREQ(name.Get(), "");
}

TEST(ObjName, KeywordsAndNumbersReadAsThePlainWays)
{
    for (const char* key :
         {"NAME", "name", "NaMe", "NAM", "NAMES", "", "N", "[AME", "nAME", "N\xc1ME", "SERIAL", "WORLDITEM",
          "worlditem", "WORLDITEMS", "WORLDITE", "WORLDCHAR", "CONT", "C0NT"}) {
        for (const char* keyword : {"name", "serial", "worlditem", "worldchar", "cont"}) {
            EXPECT_EQ(CObjBase::IsKeyword(key, keyword), CompareNoCase(key, keyword) == 0)
                << key << " " << keyword;
        }
    }
    CLogCapture log;
    for (const char* text : {"0", "05", "040001234", "0ffffffff", "0x10", "1234", "12a", "-5", " 05",
                             "\xa0 7", "5+3", "0eed", "0EED", "", "01.5", "name", "99999999999"}) {
        std::string fast = text, plain = text;
        char* cursor = plain.data();
        const int expected = g_Exp.GetVal(cursor);
        EXPECT_EQ(CObjBase::ReadNumber(fast.data()), expected) << "'" << text << "'";
    }
}
