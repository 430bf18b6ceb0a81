/*
 * Runs a definition table through insertion, replacement, removal, lookup and evaluation, and
 * checks its contents, return values and log lines together. The fixture gives each test its own
 * empty table and a log capture that lives as long, so an expected log count of 0 means that the
 * table stayed silent since the start or the last Clear. Names are compared without regard to case
 * throughout, and numbers are stored as hexadecimal text with a leading 0.
 */
#include "script/cvardefarray.h"

#include "script/cscript.h"
#include "script/cvardefnum.h"
#include "script/cvardefstr.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

class VarDefs : public testing::Test
{
protected:
    // "NAME=value" per definition, in table order.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (CVarDefBase* definition : m_defs)
            entries.push_back(std::string(definition->GetName()) + "=" + definition->GetValStr());
        return entries;
    }

    // The kind shows only in the object's dynamic type, so the cast is the test for it; the index
    // must be one the table holds.
    bool IsNumeric(int index) const { return dynamic_cast<CVarDefNum*>(m_defs[index]) != nullptr; }

    CVarDefArray m_defs;
    CLogCapture m_log;
};

TEST_F(VarDefs, TextValueIsInsertedThenReplacedUnderItsFirstName)
{
    EXPECT_EQ(m_defs.SetKeyValue("EVENTS", "e_guard"), 0);
    // Replacing text by text keeps the stored name: the second call spells it "events", but the
    // entry is still "EVENTS".
    EXPECT_EQ(m_defs.SetKeyValue("events", "e_other"), 0);
    EXPECT_EQ(Entries(), std::vector<std::string>{"EVENTS=e_other"});
    EXPECT_FALSE(IsNumeric(0));
    EXPECT_EQ(m_log.GetCount(), 0);
}

TEST_F(VarDefs, NumericValuesKeepTheirLeadingExpression)
{
    // The written form is a 0 followed by the hexadecimal digits: 33 is 0x21, hence "021", and -5
    // is its 32-bit two's complement, hence "0fffffffb". Reading stops where the expression ends,
    // so "100,200" gives 100 and "1+2 rest" gives 3.
    struct NumberCase
    {
        const char* value;
        int number;
        const char* written;
    };
    for (const NumberCase& c :
         {NumberCase{"33", 33, "021"}, NumberCase{"100,200", 100, "064"}, NumberCase{"-5", -5, "0fffffffb"},
          NumberCase{"0", 0, "00"}, NumberCase{"0ff", 255, "0ff"}, NumberCase{"1+2 rest", 3, "03"},
          NumberCase{"-2147483648", INT_MIN, "080000000"}}) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(m_defs.SetKeyValue("COLOR", c.value), 0);
        ASSERT_TRUE(IsNumeric(0));
        EXPECT_EQ(m_defs[0]->GetValNum(), c.number);
        EXPECT_STREQ(m_defs[0]->GetValStr(), c.written);

        // What is written back reads back as the same number.
        std::string written = m_defs[0]->GetValStr();
        // The text was copied first because this call changes the definition that GetValStr was
        // asked of, and the pointer it gave need not outlive that.
        m_defs.SetKeyValue("COLOR", written.c_str());
        EXPECT_EQ(m_defs[0]->GetValNum(), c.number);
    }
    // Every round used the same name, so seven values leave one entry.
    EXPECT_EQ(m_defs.GetCount(), 1);
}

// Only the change from number to text is logged, as an error; text to number is silent. The log is
// cleared between steps so that each check sees just its own change.
TEST_F(VarDefs, KindChangesReplaceTheDefinition)
{
    m_defs.SetKeyValue("X", "5");
    EXPECT_EQ(m_defs.SetKeyValue("X", "abc"), 0);
    EXPECT_FALSE(IsNumeric(0));
    EXPECT_STREQ(m_defs[0]->GetValStr(), "abc");
    ASSERT_EQ(m_log.GetCount(), 1);
    EXPECT_EQ(m_log.GetLines()[0].level, LOGL_ERROR);
    EXPECT_EQ(m_log.GetLines()[0].text, "Replace existing VarNum 'X' with abc\n");

    m_log.Clear();
    EXPECT_EQ(m_defs.SetKeyValue("X", "7"), 0);
    EXPECT_TRUE(IsNumeric(0));
    EXPECT_EQ(m_defs[0]->GetValNum(), 7);
    EXPECT_EQ(m_log.GetCount(), 0) << m_log.GetAllText();
    m_defs.SetKeyValue("X", "text");
    EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{"Replace existing VarNum 'X' with text\n"});
    m_log.Clear();
    // Setting a number over text takes the new spelling of the name too, "x" for "X", unlike text
    // replaced by text.
    EXPECT_EQ(m_defs.SetKeyNumber("x", 8), 0);
    EXPECT_EQ(Entries(), std::vector<std::string>{"x=08"});
    EXPECT_EQ(m_defs.SetKeyNumber("X", 9), 0);
    EXPECT_EQ(m_defs[0]->GetValNum(), 9);
    EXPECT_EQ(m_log.GetCount(), 0) << m_log.GetAllText();
}

TEST_F(VarDefs, EmptyValueRemovesAndEmptyNameIsRefused)
{
    m_defs.SetKeyValue("A", "1");
    m_defs.SetKeyValue("X", "abc");
    // Removal answers -1, the same as a refusal or a name that was not there, so only the count of
    // 0 below proves that both entries went. A null value removes just as an empty one does.
    EXPECT_EQ(m_defs.SetKeyValue("x", ""), -1);
    EXPECT_EQ(m_defs.SetKeyValue("MISSING", ""), -1);
    EXPECT_EQ(m_defs.SetKeyValue("A", nullptr), -1);
    EXPECT_EQ(m_defs.GetCount(), 0);
    EXPECT_EQ(m_defs.SetKeyValue("", "1"), -1);
    EXPECT_EQ(m_defs.SetKeyValue(nullptr, "1"), -1);
    EXPECT_EQ(m_defs.SetKeyNumber("", 1), -1);
    EXPECT_EQ(m_defs.GetCount(), 0);
}

TEST_F(VarDefs, TableIsSortedWithoutRegardToCase)
{
    EXPECT_EQ(m_defs.SetKeyValue("b", "x"), 0);
    EXPECT_EQ(m_defs.SetKeyValue("A", "y"), 0);
    // The result is the index of the entry. With A and b in place C goes to 2; B_2 then also gets
    // 2, since it sorts after its own prefix b and pushes C to 3.
    EXPECT_EQ(m_defs.SetKeyValue("C", "z"), 2);
    EXPECT_EQ(m_defs.SetKeyNumber("B_2", 1), 2);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"A=y", "b=x", "B_2=01", "C=z"}));
}

TEST_F(VarDefs, AddSortedDefReplacesAnEqualNameAndLogsIt)
{
    EXPECT_EQ(m_defs.AddSortedDef(new CVarDefNum("n", 1)), 0);
    EXPECT_EQ(m_defs.AddSortedDef(new CVarDefStr("m", "t")), 0);
    // The answer is -1 although the new definition does take the old one's place, name included,
    // so -1 here does not mean that the table is unchanged. The test deletes none of the
    // definitions it passes in.
    EXPECT_EQ(m_defs.AddSortedDef(new CVarDefStr("N", "new")), -1);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"m=t", "N=new"}));
    EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{"Duplicate def N\n"});
}

TEST_F(VarDefs, FindDefNameMovesPastAFoundName)
{
    m_defs.SetKeyNumber("LIMIT", 10);
    m_defs.SetKeyValue("TEXT", "STRLEN(abc)+8");
    std::string text = "limit+2";
    const char* cursor = text.c_str();
    // The cursor is passed by reference and ends up behind the name, so a caller can go on parsing
    // at "+2".
    CVarDefBase* found = m_defs.FindDefName(cursor);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetName(), "LIMIT");
    EXPECT_STREQ(cursor, "+2");

    int value = 0;
    const char* textCursor = "TEXT";
    // A text definition is evaluated as an expression when a number is wanted: STRLEN(abc) is 3,
    // plus 8 gives 11.
    EXPECT_TRUE(m_defs.GetDefValue(textCursor, value));
    EXPECT_EQ(value, 11);
    EXPECT_EQ(m_log.GetCount(), 0);
}

TEST_F(VarDefs, MissingNameWarnsWithTheWholeRemainingText)
{
    m_defs.SetKeyNumber("LIMIT", 10);
    const char* cursor = "LIMITS and more";
    // Starts at a value other than 0 so that a write on failure would show. The name must match
    // whole: LIMIT is no match for LIMITS.
    int value = 5;
    EXPECT_FALSE(m_defs.GetDefValue(cursor, value));
    EXPECT_STREQ(cursor, "LIMITS and more");
    EXPECT_EQ(value, 5);
    ASSERT_EQ(m_log.GetCount(), 1);
    EXPECT_EQ(m_log.GetLines()[0].level, LOGL_WARNING);
    EXPECT_EQ(m_log.GetLines()[0].text, "WARNING: can't find definition for 'LIMITS and more'!\n");
}

TEST_F(VarDefs, NamesLongerThan127AreNeverFound)
{
    std::string longest(127, 'q');
    std::string tooLong(128, 'q');
    m_defs.SetKeyNumber(longest.c_str(), 1);
    m_defs.SetKeyNumber(tooLong.c_str(), 2);
    // The "=" ends the name, which shows that exactly 127 characters were taken.
    std::string text = longest + "=";
    const char* cursor = text.c_str();
    EXPECT_NE(m_defs.FindDefName(cursor), nullptr);
    EXPECT_STREQ(cursor, "=");
    cursor = tooLong.c_str();
    EXPECT_EQ(m_defs.FindDefName(cursor), nullptr);
    // Compares the pointers and not the texts: after a failed search the cursor must not have
    // moved at all.
    EXPECT_EQ(cursor, tooLong.c_str());
}

TEST_F(VarDefs, DefinitionsAnswerAsScriptableObjects)
{
    CVarDefNum number("N", -12);
    CVarDefStr text("T", "some text");
    CGString value;
    // The key makes no difference to either kind, which answers with its value. The number comes
    // out in decimal here, not in the hexadecimal form of GetValStr.
    EXPECT_TRUE(number.GetKeyValue("anything", value, nullptr));
    EXPECT_EQ(value, "-12");
    EXPECT_TRUE(text.GetKeyValue("anything", value, nullptr));
    EXPECT_EQ(value, "some text");

    CScript line("N", "0a+1");
    // The number evaluates the line's argument: 0a is 10, plus 1 gives 11. The text definition
    // below also accepts the line but keeps its old text.
    EXPECT_TRUE(number.LoadKey(line));
    EXPECT_EQ(number.GetValNum(), 11);
    EXPECT_TRUE(text.LoadKey(line));
    EXPECT_STREQ(text.GetValStr(), "some text");
}

} // namespace
