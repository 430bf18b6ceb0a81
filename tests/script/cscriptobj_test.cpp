/*
 * Checks how CScriptObj answers value keys, accepts loaded keys and passes verbs on, using a small
 * test object derived from it. That object handles its own name and two reference prefixes and
 * leaves the rest to the base class. A reference takes its prefix off the key and names the object
 * that gets the remainder, and the recorded keys then show which object was reached and with what
 * text. Most tests also capture the log, so that both missing and unexpected messages fail.
 */
#include "script/cscriptobj.h"

#include "script/cscript.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// An object with a name, a "NAME" key of its own, a "LINK." reference to another object and a
// "NONE." reference that leads nowhere; it records the keys it is asked to load.
class CTestObj : public CScriptObj
{
public:
    explicit CTestObj(const char* name) : m_name(name) {}

    const char* GetName() const override { return m_name.c_str(); }

    // Moves the key past the prefix and sets the object to ask next: "LINK.NAME" leaves "NAME"
    // with m_link as the target. True means only that the prefix was known; the target may still
    // be null.
    bool ResolveRef(const char*& key, CScriptObj*& ref) override
    {
        for (auto [prefix, target] :
             {std::pair<const char*, CScriptObj*>{"LINK.", m_link}, {"NONE.", nullptr}}) {
            size_t length = std::strlen(prefix);
            // The prefixes are compared with their case and their dot, so "LINK" alone is no
            // reference.
            if (std::strncmp(key, prefix, length) == 0) {
                key += length;
                ref = target;
                return true;
            }
        }
        // The base class resolves "I.", which leads back to the object itself.
        return CScriptObj::ResolveRef(key, ref);
    }

    bool GetKeyValue(const char* key, CGString& value, CScriptObj* source) override
    {
        if (std::strcmp(key, "NAME") == 0) {
            value = m_name.c_str();
            return true;
        }
        return CScriptObj::GetKeyValue(key, value, source);
    }

    bool LoadKey(CScript& script) override
    {
        // Recorded before the base class decides, so keys it refuses are in the list as well.
        m_loaded.push_back(std::string(script.GetKey()) + "|" + script.GetArgs());
        return CScriptObj::LoadKey(script);
    }

    std::string m_name;
    // Not owned. While it is null, "LINK." leads nowhere, just as "NONE." does.
    CScriptObj* m_link = nullptr;
    std::vector<std::string> m_loaded;
};

struct KeyCase
{
    const char* key;
    // The expected return value, kept apart from the text because a known key can leave the text
    // as it was.
    bool handled;
    const char* value; // the text after the call; it starts as "before"
};

class KeyValue : public testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyValue, AnswersTheValueKeywords)
{
    CLogCapture log;
    CTestObj object("obj");
    CTestObj other("other");
    object.m_link = &other;
    std::string key = GetParam().key;
    // Starts with a text so that an untouched value can be told from one that was set.
    CGString value("before");
    EXPECT_EQ(object.GetKeyValue(key.c_str(), value, nullptr), GetParam().handled);
    EXPECT_EQ(value, GetParam().value);
    EXPECT_EQ(key, GetParam().key) << "the key is not changed";
    EXPECT_EQ(log.GetCount(), 0) << log.GetAllText();
}

// Eval gives a decimal number and Hval a hexadecimal one with a leading zero, so 255 becomes "0ff"
// and -1, in 32 bits, "0ffffffff". A leading zero also marks hexadecimal input: "Valstr 010" is
// 16. An empty or missing branch of Qval gives one blank, not an empty text. A keyword must match
// as a whole, so "Evaluate 1" is not handled.
INSTANTIATE_TEST_SUITE_P(
    Keywords, KeyValue,
    testing::Values(KeyCase{"Eval 1+2", true, "3"}, KeyCase{"Eval.5", true, "5"},
                    KeyCase{"EVAL..7", true, "7"}, KeyCase{"Eval", true, "0"},
                    KeyCase{"Eval STRLEN(abc)", true, "3"}, KeyCase{"Hval 255", true, "0ff"},
                    KeyCase{"Hval -1", true, "0ffffffff"}, KeyCase{"Valstr 010", true, "16"},
                    KeyCase{"Qval 1?yes:no", true, "yes"}, KeyCase{"Qval 0?yes:no", true, "no"},
                    KeyCase{"Qval 0?yes:", true, " "}, KeyCase{"Qval 1 ? a b : c d", true, "a b "},
                    KeyCase{"Qval 2", true, " "}, KeyCase{"StrToUpper(abc)", true, "ABC"},
                    KeyCase{"StrToLower(AbC,x)", true, "abc"}, KeyCase{"strtoupper  (a b)", true, "A B"},
                    KeyCase{"StrToUpper.xy", true, "XY"}, KeyCase{"StrLeft(abc,1)", true, "before"},
                    KeyCase{"StrMid(abc,1,1)", true, "before"}, KeyCase{"CATEGORY", false, "before"},
                    KeyCase{"VAR.x", false, "before"}, KeyCase{"FOO", false, "before"},
                    KeyCase{"Evaluate 1", false, "before"}, KeyCase{"", false, "before"}));

// With nothing after the reference the answer tells whether it leads to an object, "1" for
// "LINK.". A null target answers "0" whatever key follows. "I" without its dot is an ordinary key
// and is not known.
INSTANTIATE_TEST_SUITE_P(References, KeyValue,
                         testing::Values(KeyCase{"I.Eval 4", true, "4"}, KeyCase{"i.Eval 4", true, "4"},
                                         KeyCase{"I.", true, "1"}, KeyCase{"I.NAME", true, "obj"},
                                         KeyCase{"I.I.NAME", true, "obj"},
                                         KeyCase{"LINK.NAME", true, "other"}, KeyCase{"LINK.", true, "1"},
                                         KeyCase{"NONE.NAME", true, "0"}, KeyCase{"I.FOO", false, "before"},
                                         KeyCase{"I", false, "before"}));

TEST(ScriptObj, StringFunctionWithoutArgumentsIsLogged)
{
    CLogCapture log;
    CTestObj object("obj");
    CGString value("before");
    // The keyword counts as handled even though its arguments are missing; the value stays as it
    // was and the log tells about it.
    EXPECT_TRUE(object.GetKeyValue("StrToUpper", value, nullptr));
    EXPECT_EQ(value, "before");
    EXPECT_EQ(log.GetTexts(), std::vector<std::string>{"Bad string function usage. missing )\n"});
}

TEST(ScriptObj, LongReferenceChainsAreCut)
{
    CLogCapture log;
    CTestObj object("obj");
    CGString value;
    std::string chain;
    // 5000 references one after the other, each leading back to the same object, so only a limit
    // on the depth ends the chain early.
    for (int i = 0; i < 5000; ++i)
        chain += "I.";
    EXPECT_FALSE(object.GetKeyValue((chain + "NAME").c_str(), value, nullptr));
    EXPECT_EQ(log.GetTexts(), std::vector<std::string>{"Key references nested too deeply\n"});

    CScript line((chain + "Eval").c_str(), "1");
    EXPECT_FALSE(object.ApplyVerb(line, nullptr));
    // The verb is dropped on the way: not even the shortened key reaches LoadKey.
    EXPECT_TRUE(object.m_loaded.empty());

    // 200 characters are 100 references, which still resolve, so the limit lies above that.
    EXPECT_TRUE(object.GetKeyValue((chain.substr(0, 200) + "NAME").c_str(), value, nullptr));
    EXPECT_EQ(value, "obj");
}

TEST(ScriptObj, LoadKeyAcceptsValueKeywordsOnly)
{
    CLogCapture log;
    CTestObj object("obj");
    for (const char* key : {"Eval", "eval", "DESCRIPTION", "VAR"}) {
        CScript line(key, "1");
        EXPECT_TRUE(object.LoadKey(line)) << key;
    }
    EXPECT_EQ(log.GetCount(), 0);
    // "Eval.5" can be read as a value but not loaded: here the key must be the keyword alone,
    // without an argument attached.
    for (const char* key : {"FOO", "Eval.5", "StrToUpperX"}) {
        CScript line(key, "1");
        EXPECT_FALSE(object.LoadKey(line)) << key;
    }
    EXPECT_EQ(log.GetTexts(),
              (std::vector<std::string>{"Undefined keyword 'FOO'\n", "Undefined keyword 'Eval.5'\n",
                                        "Undefined keyword 'StrToUpperX'\n"}));
}

TEST(ScriptObj, ApplyVerbHandsTheRestOfAReferenceOn)
{
    CLogCapture log;
    CTestObj object("obj");
    CTestObj other("other");
    object.m_link = &other;
    // "LINK." leads to the other object and "I." from there to itself, so that object loads "Eval"
    // with the arguments unchanged, and the first object records nothing.
    CScript linked("LINK.I.Eval", "1 2");
    EXPECT_TRUE(object.ApplyVerb(linked, nullptr));
    EXPECT_TRUE(object.m_loaded.empty());
    EXPECT_EQ(other.m_loaded, std::vector<std::string>{"Eval|1 2"});

    CScript plain("FOO", "x");
    EXPECT_FALSE(object.ApplyVerb(plain, nullptr));
    // A reference to no object is not followed. The whole key, prefix included, goes to the
    // object's own LoadKey.
    CScript nowhere("NONE.Eval", "x");
    object.ApplyVerb(nowhere, nullptr);
    EXPECT_EQ(object.m_loaded, (std::vector<std::string>{"FOO|x", "NONE.Eval|x"}));
}

TEST(ScriptObj, LoadSectionStopsAtTriggersAndHeaders)
{
    CLogCapture log;
    CTempDir dir;
    CScript script;
    ASSERT_TRUE(script.Open(dir.WriteFile("t.scp", "[A]\nEval=1\nNAME x\nON=ev_step\nEval=2\n"
                                                   "[B]\nEval=3\nOne 1\nEval 4\n"
                                                   "[C]\nEval=5\n[D]\n")
                                .c_str()));
    std::vector<std::vector<std::string>> loaded;
    std::vector<std::string> sections;
    // After a trigger line has stopped LoadSection, SeekNextSection skips what is left of the
    // section, such as "Eval=2" in A.
    while (script.SeekNextSection()) {
        sections.push_back(script.GetKey());
        // The object copies the name, which matters because loading the section overwrites the
        // script's key.
        CTestObj object(script.GetKey());
        // Succeeds even for A, where NAME is refused and logged, and for D, which has no lines.
        EXPECT_TRUE(object.LoadSection(script));
        loaded.push_back(object.m_loaded);
    }
    EXPECT_EQ(sections, (std::vector<std::string>{"A", "B", "C", "D"}));
    // "One 1" ends section B just as "ON=ev_step" ends A, so "Eval 4" is not loaded. C ends at the
    // header of D, which is kept for the next round.
    EXPECT_EQ(loaded,
              (std::vector<std::vector<std::string>>{{"Eval|1", "NAME|x"}, {"Eval|3"}, {"Eval|5"}, {}}));
    EXPECT_EQ(log.GetTexts(), std::vector<std::string>{"Undefined keyword 'NAME'\n"});
}

} // namespace
