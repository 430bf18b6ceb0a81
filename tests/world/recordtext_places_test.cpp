// A line written as it is now is told its place among the lines of its part: found in one walk
// over the record, the same as counting for each line the lines of its part before and after it.
#include "world/worldfixture.h"

#include "world/cmapscriptwriter.h"
#include "world/crecordtext.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr int LIST_PART = 3;
constexpr int KEYED_PART = 4;

// Lines of KEYED_PART are told apart by their keys; nothing is written.
class CKeyedParts : public CRecordText::CParts
{
public:
    bool IsAsRead(const CRecordText&, const CRecordText::CLine&, int) const override { return false; }
    void WritePart(const CRecordText&, const CRecordText::CLine&, int, int, bool, CMapScriptWriter&) const override {}
    void WriteNewParts(const CRecordText&, CMapScriptWriter&) const override {}
    bool IsKeyed(int part) const override { return part == KEYED_PART; }
};

std::string Lower(std::string_view text)
{
    std::string lower;
    for (char ch : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
}

// The place of one line, counted plainly over every other line of the text.
CRecordText::CPlace PlainPlace(const CRecordText& text, const CRecordText::CParts& parts, int at)
{
    const CRecordText::CLine& line = text.GetLine(at);
    auto sameGroup = [&](const CRecordText::CLine& other) {
        return other.part == line.part &&
               (!parts.IsKeyed(line.part) || Lower(text.GetKey(other)) == Lower(text.GetKey(line)));
    };
    CRecordText::CPlace place;
    for (int i = 0; i < text.GetLineCount(); ++i) {
        if (i < at && sameGroup(text.GetLine(i)))
            ++place.index;
        if (i > at && sameGroup(text.GetLine(i)))
            place.last = false;
    }
    return place;
}

class RecordTextPlaces : public WorldTest
{
};

} // namespace

TEST_F(RecordTextPlaces, PlacesFoundInOneWalkAreThoseCountedLineByLine)
{
    // Lines of a list part, of a keyed part whose keys differ in case and in what follows them,
    // of parts always kept as read, and of lines that are records of their own.
    const char* const keys[] = {"TAG.A", "tag.a", "EVENTS", "Tag.B", "events"};
    std::string script = "[R]\n";
    std::vector<int> partOfLine;
    for (int i = 0; i < 2000; ++i) {
        int kind = (i * 7 + i / 13) % 5;
        if (kind < 2) {
            script += "RECT=" + std::to_string(i) + ",0,1,1\n";
            partOfLine.push_back(LIST_PART);
        } else if (kind < 4) {
            script += std::string(keys[(i / 3) % 5]) + (i % 2 ? "=v" : " , w") + "\n";
            partOfLine.push_back(KEYED_PART);
        } else {
            script += "x" + std::to_string(i) + "=1\n";
            partOfLine.push_back(i % 2 ? CRecordText::PART_KEPT : CRecordText::PART_OWN);
        }
    }
    std::string path = m_dir.WriteFile("places.scp", script);
    CScript reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    reader.SetKeepComments(true); // as the map script load reads: the lines' texts are kept
    ASSERT_TRUE(reader.SeekNextSection());
    CRecordText text(reader, 0);
    for (int part : partOfLine) {
        ASSERT_TRUE(reader.ReadKeyParse());
        text.AddLine(reader, part);
    }
    text.EndReading();
    ASSERT_EQ(text.GetLine(1).part, KEYED_PART);
    ASSERT_EQ(text.GetKey(text.GetLine(1)), "TAG.A");

    CKeyedParts parts;
    const int count = text.GetLineCount();
    struct Range
    {
        int from;
        int to;
    };
    for (Range range : {Range{0, count}, Range{0, 1}, Range{777, 1500}, Range{count - 1, count}}) {
        std::vector<CRecordText::CPlace> places = text.GetPlacesInParts(parts, range.from, range.to);
        ASSERT_EQ(places.size(), static_cast<size_t>(range.to - range.from));
        for (int i = range.from; i < range.to; ++i) {
            int part = text.GetLine(i).part;
            if (part == CRecordText::PART_KEPT || part == CRecordText::PART_OWN)
                continue;
            CRecordText::CPlace plain = PlainPlace(text, parts, i);
            const CRecordText::CPlace& found = places[static_cast<size_t>(i - range.from)];
            ASSERT_EQ(found.index, plain.index) << "line " << i << " of " << range.from << " to " << range.to;
            ASSERT_EQ(found.last, plain.last) << "line " << i << " of " << range.from << " to " << range.to;
        }
    }
}

TEST_F(RecordTextPlaces, ARegionWhoseThousandsOfRectanglesChangedIsSavedRectangleByRectangle)
{
    // Each rectangle's line is written in its place, keeping its comment; those added since
    // follow the last one.
    constexpr int RECTS = 6000;
    auto rectOf = [](int i) { return CGRect(i % 1000 * 6, i / 1000 * 6, i % 1000 * 6 + 4, i / 1000 * 6 + 4); };
    std::string script = "[AREA Big]\n";
    for (int i = 0; i < RECTS; ++i) {
        CGRect rect = rectOf(i);
        script += "RECT=" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                  std::to_string(rect.right) + "," + std::to_string(rect.bottom) + (i % 10 == 0 ? " // n\n" : "\n");
    }
    script += "GROUP=Wide\n";
    ASSERT_TRUE(LoadMap(script));
    CRegionLabel* region = g_World.GetRegionHead();
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(region->GetRectCount(), RECTS);
    for (int i = 0; i < RECTS; ++i)
        region->GetRect(i).right += 1;
    ASSERT_TRUE(region->AddRect(CGRect(10, 4000, 20, 4010)));
    ASSERT_TRUE(region->AddRect(CGRect(30, 4000, 40, 4010)));

    std::string expected = "[AREA Big]\r\n";
    for (int i = 0; i < region->GetRectCount(); ++i) {
        const CGRect& rect = region->GetRect(i);
        expected += "RECT=" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                    std::to_string(rect.right) + "," + std::to_string(rect.bottom) +
                    (i < RECTS && i % 10 == 0 ? " // n\r\n" : "\r\n");
    }
    expected += "GROUP=Wide\r\n";
    std::string saved = SaveMap();
    EXPECT_NE(saved.find(expected), std::string::npos);
}

TEST_F(RecordTextPlaces, ARegionOfThousandsOfExtraKeysIsSavedKeyByKey)
{
    // Keys kept, changed, removed and added, in a region of many: each line where it was, the
    // keys added after the last line, and a region left alone as it was read.
    constexpr int KEYS = 3000;
    std::string script = "[AREA Keys]\nRECT=0,0,10,10\n";
    for (int i = 0; i < KEYS; ++i)
        script += "TAG.K" + std::to_string(i) + "=" + std::to_string(i) + (i % 10 == 0 ? " // k\n" : "\n");
    std::string untouched = "[AREA Same]\r\nRECT=20,20,30,30\r\n";
    script += "\n[AREA Same]\nRECT=20,20,30,30\n";
    for (int i = 0; i < KEYS; ++i) {
        script += "tag.s" + std::to_string(i) + "=" + std::to_string(i) + "\n";
        untouched += "tag.s" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    }
    ASSERT_TRUE(LoadMap(script));
    CRegionLabel* region = g_World.GetRegionHead();
    ASSERT_NE(region, nullptr);
    ASSERT_STREQ(region->GetName(), "Keys");
    CVarDefArray& keys = region->GetExtraKeys();
    ASSERT_EQ(keys.GetCount(), KEYS);
    for (int i = 0; i < KEYS; ++i) {
        std::string name = "TAG.K" + std::to_string(i);
        if (i % 7 == 3)
            keys.SetKeyValue(name.c_str(), "");
        else if (i % 3 == 1)
            keys.SetKeyText(name.c_str(), ("v" + std::to_string(i)).c_str());
    }
    for (const char* added : {"TAG.NEW2", "TAG.NEW1"})
        keys.SetKeyText(added, "new");
    // Made again with its name in other letters: still the key of its line.
    keys.SetKeyValue("TAG.K8", "");
    keys.SetKeyText("tag.k8", "v8");

    std::string expected = "[AREA Keys]\r\nRECT=0,0,10,10\r\n";
    for (int i = 0; i < KEYS; ++i) {
        std::string comment = i % 10 == 0 ? " // k" : "";
        if (i % 7 == 3)
            expected += comment.empty() ? "" : "// k\r\n";
        else
            expected += "TAG.K" + std::to_string(i) + "=" + (i % 3 == 1 || i == 8 ? "v" : "") + std::to_string(i) + comment + "\r\n";
    }
    expected += "TAG.NEW1=new\r\nTAG.NEW2=new\r\n";
    std::string saved = SaveMap();
    EXPECT_NE(saved.find(expected), std::string::npos);
    EXPECT_NE(saved.find(untouched), std::string::npos);
}
