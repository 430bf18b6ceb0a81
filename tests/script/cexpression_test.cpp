/*
 * Feeds expression texts to the shared evaluator g_Exp and checks the value, where the cursor
 * stops and what is logged. Evaluate runs GetVal over a copy of the text. The parameterised tables
 * cover readings that log nothing, while the Expression tests define names in m_varDefs, provoke
 * log lines or call the set, random and argument readers directly. The depth tests pin down how
 * recursion is cut and that a cut leaves the next evaluation unaffected.
 */
#include "script/cexpression.h"

#include "script/cscript.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace {

struct Evaluated
{
    int value;
    std::string rest; // what GetVal left after the cursor
};

// GetVal moves a non-const cursor, so it gets a writable copy. The rest is copied into the result
// before that buffer goes out of scope.
Evaluated Evaluate(const std::string& text)
{
    std::string buffer(text);
    char* cursor = buffer.data();
    int value = g_Exp.GetVal(cursor);
    return {value, cursor};
}

// The evaluator's table is process-wide: each test leaves it empty.
class Expression : public testing::Test
{
protected:
    ~Expression() override { g_Exp.m_varDefs.RemoveAll(); }

    CLogCapture m_log;
};

struct ValueCase
{
    const char* text;
    int value;
    const char* rest;
};

class ExpressionValue : public testing::TestWithParam<ValueCase>
{
};

TEST_P(ExpressionValue, ReadsTheValueAndStopsAfterIt)
{
    CLogCapture log;
    Evaluated result = Evaluate(GetParam().text);
    EXPECT_EQ(result.value, GetParam().value);
    EXPECT_EQ(result.rest, GetParam().rest);
    EXPECT_EQ(log.GetCount(), 0) << log.GetAllText();
}

// A leading 0 makes the number hexadecimal: 0481 is 0x481 = 1153, and 0x1F is just 0 with the x
// left over. Values keep their low 32 bits, so 4294967297 is 1, and a dot is skipped, so 12.34 is
// 1234. White space after the number is consumed: "1 2" leaves "2".
INSTANTIATE_TEST_SUITE_P(
    Numbers, ExpressionValue,
    testing::Values(ValueCase{"10", 10, ""}, ValueCase{"0481", 1153, ""}, ValueCase{"010", 16, ""},
                    ValueCase{"0", 0, ""}, ValueCase{"0x1F", 0, "x1F"}, ValueCase{"0aBc", 0xabc, ""},
                    ValueCase{"0ffffffff", -1, ""}, ValueCase{"0123456789a", 0x3456789a, ""},
                    ValueCase{"12.34", 1234, ""}, ValueCase{"0.5", 5, ""}, ValueCase{".15", 15, ""},
                    ValueCase{"4294967297", 1, ""}, ValueCase{"  \t7  ", 7, ""}, ValueCase{"", 0, ""},
                    ValueCase{",5", 0, ",5"}, ValueCase{";", 0, ";"}, ValueCase{"1 2", 1, "2"}));

// A != with nothing on its left is passed over, so !=3 reads 3, while !7 is 0.
INSTANTIATE_TEST_SUITE_P(Unary, ExpressionValue,
                         testing::Values(ValueCase{"-5", -5, ""}, ValueCase{"!0", 1, ""},
                                         ValueCase{"!7", 0, ""}, ValueCase{"!=3", 3, ""},
                                         ValueCase{"~0", -1, ""}, ValueCase{"+7", 7, ""},
                                         ValueCase{"--5", 5, ""}, ValueCase{"-2147483648", INT_MIN, ""},
                                         ValueCase{"-(2+3)", -5, ""}));

// There is no precedence: the right side of an operator is everything that follows, so 2*3+4 is
// 2*(3+4) = 14 and 10-2-3 is 10-(2-3) = 11. Round and square brackets both group and may be mixed.
// Shift counts use their low five bits, which makes 1<<33 equal 1<<1 and 1<<-1 equal 1<<31.
// Overflow wraps, even for the lowest int divided by -1.
INSTANTIATE_TEST_SUITE_P(
    Operators, ExpressionValue,
    testing::Values(ValueCase{"2*3+4", 14, ""}, ValueCase{"(2*3)+4", 10, ""}, ValueCase{"1+2*3", 7, ""},
                    ValueCase{"10-2-3", 11, ""}, ValueCase{"(10-2)-3", 5, ""}, ValueCase{"[3]", 3, ""},
                    ValueCase{"(1+2]*2", 6, ""}, ValueCase{"7/2", 3, ""}, ValueCase{"-7/2", -3, ""},
                    ValueCase{"1<<4", 16, ""}, ValueCase{"1<<33", 2, ""}, ValueCase{"1<<-1", INT_MIN, ""},
                    ValueCase{"-16>>2", -4, ""}, ValueCase{"3<4", 1, ""}, ValueCase{"4<=4", 1, ""},
                    ValueCase{"5>=6", 0, ""}, ValueCase{"6>5", 1, ""}, ValueCase{"5==5", 1, ""},
                    ValueCase{"5=5", 1, ""}, ValueCase{"5===4", 0, ""}, ValueCase{"5!=5", 0, ""},
                    ValueCase{"5!", 5, ""}, ValueCase{"2&&0", 0, ""}, ValueCase{"2&&3", 1, ""},
                    ValueCase{"0||0", 0, ""}, ValueCase{"2||0", 1, ""}, ValueCase{"6&3", 2, ""},
                    ValueCase{"6|3", 7, ""}, ValueCase{"2147483647+1", INT_MIN, ""},
                    ValueCase{"65536*65536", 0, ""}, ValueCase{"-2147483648/-1", INT_MIN, ""},
                    ValueCase{" 1 + 2 ", 3, ""}, ValueCase{"1+2 garbage", 3, "garbage"},
                    ValueCase{"(1+2) 4", 3, "4"}));

// The closing bracket may be missing, and blanks around an argument do not count. StrAscii reads a
// signed char: 0xE9 is 233, less 256 is -23. With four arguments the cursor stops before the
// fourth, leaving "d)".
INSTANTIATE_TEST_SUITE_P(Functions, ExpressionValue,
                         testing::Values(ValueCase{"STRLEN(hello)", 5, ""}, ValueCase{"strlen(ab)", 2, ""},
                                         ValueCase{"STRLEN(abc)+1", 4, ""}, ValueCase{"STRLEN( abc )", 4, ""},
                                         ValueCase{"STRCMP(abc,abd)", -1, ""},
                                         ValueCase{"STRCMP(abd,abc)", 1, ""},
                                         ValueCase{"STRCMP(abc,abc)", 0, ""}, ValueCase{"STRCMP(abc)", 1, ""},
                                         ValueCase{"STRCMPI(ABC,abc)", 0, ""},
                                         ValueCase{"StrAscii(A)", 65, ""}, ValueCase{"StrAscii()", 0, ""},
                                         ValueCase{"StrAscii(\xe9)", -23, ""}, ValueCase{"RAND(1)", 0, ""},
                                         ValueCase{"STRLEN(a,b,c,d)", 1, "d)"},
                                         ValueCase{"STRLEN(abc", 3, ""}));

TEST_F(Expression, StrcmpiAnswersTheCaseFoldedDifference)
{
    // Only the sign is checked. Without case folding, 'a' (97) against 'A' (65) would make this
    // first result positive.
    EXPECT_LT(Evaluate("STRCMPI(abc,ABD)").value, 0);
    EXPECT_GT(Evaluate("STRCMPI(b,A)").value, 0);
}

TEST_F(Expression, NullCursorGivesZero)
{
    char* cursor = nullptr;
    EXPECT_EQ(g_Exp.GetVal(cursor), 0);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(m_log.GetCount(), 0);
}

TEST_F(Expression, UndefinedNameIsLoggedTwiceAndReadsZero)
{
    // The name counts as 0 and the sum goes on, so the value is 1. The warning quotes the text
    // from the name on, the error just the name.
    Evaluated result = Evaluate("FOO+1");
    EXPECT_EQ(result.value, 1);
    ASSERT_EQ(m_log.GetCount(), 2) << m_log.GetAllText();
    EXPECT_EQ(m_log.GetLines()[0].level, LOGL_WARNING);
    EXPECT_EQ(m_log.GetLines()[0].text, "WARNING: can't find definition for 'FOO+1'!\n");
    EXPECT_EQ(m_log.GetLines()[1].level, LOGL_ERROR);
    EXPECT_EQ(m_log.GetLines()[1].text, "Undefined symbol 'FOO'\n");
}

TEST_F(Expression, UnexpectedCharacterEndsTheExpression)
{
    Evaluated result = Evaluate("#5");
    EXPECT_EQ(result.value, 0);
    EXPECT_EQ(result.rest, "#5");
    EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{"Undefined symbol ''\n"});
}

TEST_F(Expression, FunctionNameWithoutParenthesisIsAName)
{
    EXPECT_EQ(Evaluate("STRLEN + 2").value, 2);
    EXPECT_TRUE(m_log.Contains("Undefined symbol 'STRLEN'\n")) << m_log.GetAllText();
}

TEST_F(Expression, FunctionWithoutArgumentsIsLogged)
{
    EXPECT_EQ(Evaluate("STRLEN(").value, 0);
    EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{"Bad intrinsic function usage. missing )\n"});
}

TEST_F(Expression, FunctionsWithoutResultReadTheNameAfterTheCall)
{
    g_Exp.m_varDefs.SetKeyNumber("AFTER", 9);
    EXPECT_EQ(Evaluate("ISBIT(1,2)AFTER").value, 9);
    EXPECT_EQ(m_log.GetCount(), 0) << m_log.GetAllText();
}

TEST_F(Expression, DivisionByZeroKeepsTheLeftValue)
{
    EXPECT_EQ(Evaluate("7/0").value, 7);
    EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{"Exp_GetVal Divide by 0\n"});
}

TEST_F(Expression, NamesReadTheirDefinitions)
{
    g_Exp.m_varDefs.SetKeyNumber("LIMIT", 10);
    g_Exp.m_varDefs.SetKeyValue("Twice", "LIMIT*2");
    EXPECT_EQ(Evaluate("limit*2").value, 20);
    // A text definition is evaluated on its own before the rest is applied: LIMIT*2 gives 20, then
    // 1 is added. Pasted into the expression it would read 10*(2+1) = 30.
    EXPECT_EQ(Evaluate("TWICE+1").value, 21);
    EXPECT_EQ(Evaluate("LIMIT_X").value, 0) << "the whole run of letters, digits and _ is the name";
    EXPECT_EQ(m_log.GetCount(), 2) << m_log.GetAllText();
}

TEST_F(Expression, TextDefinitionSurvivesBeingEvaluated)
{
    g_Exp.m_varDefs.SetKeyValue("LEN", "STRLEN(abc)");
    EXPECT_EQ(Evaluate("LEN").value, 3);
    // The second reading and the stored text would show it if evaluation wrote into the definition
    // it parses.
    EXPECT_EQ(Evaluate("LEN").value, 3);
    EXPECT_STREQ(g_Exp.m_varDefs[0]->GetValStr(), "STRLEN(abc)");
}

TEST_F(Expression, NameLengthLimitIs127)
{
    std::string longest(127, 'n');
    std::string tooLong(128, 'n');
    g_Exp.m_varDefs.SetKeyNumber(longest.c_str(), 5);
    g_Exp.m_varDefs.SetKeyNumber(tooLong.c_str(), 6);
    EXPECT_EQ(Evaluate(longest + "+1").value, 6);
    EXPECT_EQ(m_log.GetCount(), 0);

    // The 128-character name is defined too, so the 0 comes from its length and not from a missing
    // definition.
    Evaluated result = Evaluate(tooLong + "+1");
    EXPECT_EQ(result.value, 0);
    EXPECT_EQ(result.rest, tooLong + "+1") << "a run too long for a name is not consumed";
    EXPECT_TRUE(m_log.Contains("Undefined symbol ''\n")) << m_log.GetAllText();
}

TEST_F(Expression, DeepNestingIsCutWithOneLogLine)
{
    const std::string tooDeep = "Exp_GetVal Expression nested too deeply\n";
    // None of these texts gives a partial value: the cut yields 0, moves the cursor to the end and
    // logs once, however many levels unwind.
    for (const std::string& text :
         {std::string(5000, '(') + "7", std::string(5000, '-') + "5", std::string(5000, '{'),
          std::string(5000, '[') + "1" + std::string(5000, ']')}) {
        SCOPED_TRACE(text.substr(0, 3));
        m_log.Clear();
        Evaluated result = Evaluate(text);
        EXPECT_EQ(result.value, 0);
        EXPECT_EQ(result.rest, "") << "the rest of a text nested too deeply is skipped";
        EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{tooDeep});
    }
    m_log.Clear();
    // No value is checked here, since ! turns 0 into 1 and a cut text need not end at 0.
    Evaluate(std::string(5000, '!') + "0");
    EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{tooDeep});
}

TEST_F(Expression, LongOperatorChainIsCutToo)
{
    std::string chain;
    for (int i = 0; i < 3000; ++i)
        chain += "1+";
    // The right operand is read by recursion, so a flat chain nests as deep as it is long. The
    // full sum would be 3001; a smaller positive one shows that the terms before the cut were
    // still added.
    Evaluated result = Evaluate(chain + "1");
    EXPECT_GT(result.value, 0);
    EXPECT_LT(result.value, 3001);
    EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{"Exp_GetVal Expression nested too deeply\n"});
}

TEST_F(Expression, RealisticNestingIsNotCut)
{
    EXPECT_EQ(Evaluate(std::string(100, '(') + "7" + std::string(100, ')')).value, 7);
    EXPECT_EQ(Evaluate(std::string(100, '-') + "7").value, 7);
    EXPECT_EQ(m_log.GetCount(), 0) << m_log.GetAllText();
}

TEST_F(Expression, NumberAloneAtTheDepthLimitIsCutLikeAnyValue)
{
    // "-(" puts the innermost expression at an even depth: with 127 brackets the number itself
    // would be read one level beyond the limit.
    EXPECT_EQ(Evaluate("-" + std::string(126, '(') + "7").value, -7);
    EXPECT_EQ(m_log.GetCount(), 0) << m_log.GetAllText();
    EXPECT_EQ(Evaluate("-" + std::string(127, '(') + "7").value, 0);
    EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{"Exp_GetVal Expression nested too deeply\n"});
}

TEST_F(Expression, SelfReferringDefinitionsAreCut)
{
    g_Exp.m_varDefs.SetKeyValue("LOOP", "LOOP+1");
    g_Exp.m_varDefs.SetKeyValue("PING", "PONG");
    g_Exp.m_varDefs.SetKeyValue("PONG", "PING");
    EXPECT_EQ(Evaluate("PING").value, 0);
    EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{"Exp_GetVal Expression nested too deeply\n"});
    // Once cut, nothing of the same evaluation starts the deep work again: "SPLIT" would otherwise
    // read itself twice at every level.
    g_Exp.m_varDefs.SetKeyValue("SPLIT", "{SPLIT SPLIT}");
    for (const char* text : {"LOOP", "SPLIT"}) {
        m_log.Clear();
        // LOOP adds 1 at each level it reads, so its value grows with the depth; 256 bounds it
        // without fixing the exact limit.
        EXPECT_LE(Evaluate(text).value, 256);
        EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{"Exp_GetVal Expression nested too deeply\n"});
    }
    EXPECT_EQ(Evaluate("2+3").value, 5) << "the next evaluation is not cut";
}

TEST_F(Expression, UnclosedFunctionCallsAreReadOnce)
{
    // Each call's only part is its argument; reading it again after the call would double the
    // work with every level.
    std::string text;
    // At 60 levels, reading each argument twice would mean about 2^60 steps and the test would not
    // end. The value is 0 because the innermost RAND(+1) gives 0 and the calls around it then get
    // 0 as their argument.
    for (int i = 0; i < 60; ++i)
        text += "RAND(+";
    EXPECT_EQ(Evaluate(text + "1").value, 0);
    EXPECT_EQ(m_log.GetCount(), 0) << m_log.GetAllText();
}

TEST_F(Expression, RandomSetsOfOneAndTwoValues)
{
    EXPECT_EQ(Evaluate("{5}").value, 5);
    EXPECT_EQ(Evaluate("{}").value, 0);
    m_log.Clear(); // the "}" read as a value is an undefined symbol
    EXPECT_EQ(Evaluate("{7,9}").value, 7) << "a comma ends the set";
    // Two values are the ends of a range, in either order and both included. 300 draws miss one of
    // five equally likely values with a chance of about 4 in 10^29.
    for (const char* text : {"{3 7}", "{3-7}", "{7 3}", "{ 3  7 }", "{3 2+5}"}) {
        SCOPED_TRACE(text);
        std::set<int> seen;
        for (int i = 0; i < 300; ++i)
            seen.insert(Evaluate(text).value);
        EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));
    }
    std::set<int> seen;
    // The space makes the minus a sign, so the ends are 1 and -2; in {3-7} above it only separates
    // them.
    for (int i = 0; i < 300; ++i)
        seen.insert(Evaluate("{1 -2}").value);
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
    // This span holds 2^32 values, which is 0 in 32 bits.
    EXPECT_EQ(Evaluate("{-2147483648 2147483647}").value, INT_MIN) << "a span that wraps draws nothing";
    EXPECT_EQ(m_log.GetCount(), 0) << m_log.GetAllText();
}

TEST_F(Expression, WeightedSetDrawsByWeight)
{
    int tens = 0;
    // The values pair up as choice and weight: 10 has 1 of 4 parts, so about 1000 of 4000 draws.
    // The margin of 200 is some seven standard deviations, wide enough not to fail by chance.
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        int value = Evaluate("{10 1 20 3}").value;
        ASSERT_TRUE(value == 10 || value == 20) << value;
        tens += value == 10;
    }
    EXPECT_NEAR(tens, draws / 4, draws / 20);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Evaluate("{10 1 20}").value, 10) << "the last choice has no weight";
    // The weights add up to 4 around the wrap; taking away the first weight from any draw of 1 to 4
    // wraps below 0, so the first choice is the only one drawn.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Evaluate("{10 -2147483648 20 2147483647 30 5}").value, 10) << "the walk wraps around";
}

TEST_F(Expression, WeightsWithoutPositiveTotalGiveTheFirstChoice)
{
    // Each zero weight logs its own line, hence two. The totals in this test are 0, then -1+1 = 0,
    // then -5+2+1 = -2, so there is nothing to draw from.
    EXPECT_EQ(Evaluate("{10 0 20 0}").value, 10);
    EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>(2, "Weight of 0 in random set?\n"));
    EXPECT_EQ(Evaluate("{10 -1 20 1}").value, 10);
    EXPECT_EQ(Evaluate("{10 -5 20 2 30 1}").value, 10);
}

TEST_F(Expression, ReadSetValuesSplitsOnWhiteSpaceAndJoinsOperators)
{
    struct SetCase
    {
        const char* text;
        std::vector<int> values;
        const char* rest;
    };
    // A minus right after a number parts two values, but after a space it is a sign; 2*3 is joined
    // into one value. A closing } or ) is consumed with the set, while a comma or semicolon ends
    // it and stays at the cursor.
    for (const SetCase& c :
         {SetCase{"1-5}x", {1, 5}, "x"}, SetCase{"1 -5}", {1, -5}, ""}, SetCase{"1 2*3 4)x", {1, 6, 4}, "x"},
          SetCase{"1 2, 3", {1, 2}, ", 3"}, SetCase{"1 2;", {1, 2}, ";"}, SetCase{"", {}, ""}}) {
        SCOPED_TRACE(c.text);
        std::string buffer(c.text);
        char* cursor = buffer.data();
        int values[8];
        int count = g_Exp.ReadSetValues(cursor, values, 8);
        EXPECT_EQ(std::vector<int>(values, values + count), c.values);
        EXPECT_STREQ(cursor, c.rest);
    }
    std::string buffer("1 2 3 4 5");
    char* cursor = buffer.data();
    int values[3];
    EXPECT_EQ(g_Exp.ReadSetValues(cursor, values, 3), 3);
    char* none = nullptr;
    EXPECT_EQ(g_Exp.ReadSetValues(none, values, 3), 0);
}

TEST_F(Expression, RandomBelowStaysInRange)
{
    for (int n : {-5, 0}) {
        EXPECT_EQ(g_Exp.RandomBelow(n), 0);
    }
    for (int n : {1, 2, 7, 32767, 32768, 100000, 131072, 131073, INT_MAX}) {
        SCOPED_TRACE(n);
        int largest = 0;
        for (int i = 0; i < 2000; ++i) {
            int value = g_Exp.RandomBelow(n);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n);
            largest = std::max(largest, value);
        }
        // Above 131072 the product wraps and the draws stay below 131072.
        if (n > 1 && n <= 131072) {
            // For 2000 even draws to stay in the lower half is practically impossible, so a
            // smaller maximum means that part of the range is not reached.
            EXPECT_GE(largest, n / 2) << "draws spread over the range";
        }
    }
}

TEST_F(Expression, ReadArgNumberMovesTheArguments)
{
    CScript line("X", "5+1 rest");
    // The blank after the expression is consumed as well, so the arguments then start right at the
    // next word.
    EXPECT_EQ(g_Exp.ReadArgNumber(line), 6);
    EXPECT_STREQ(line.GetArgs(), "rest");
}

} // namespace
