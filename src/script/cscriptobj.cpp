/*
 * Gives script objects their shared way of loading, answering and acting on keys. LoadSection
 * hands split lines one by one to LoadKey, while GetKeyValue and ApplyVerb first let ResolveRef
 * take a reference prefix off the key and pass the remainder to the object it names. A queried key
 * without a prefix is matched against a sorted keyword table, and its tail is evaluated or edited
 * into text. These calls are virtual, so a derived class can step in at each stage. Both reference
 * paths share one recursion state.
 */
#include "script/cscriptobj.h"

#include "foundation/ceventlog.h"
#include "foundation/textutil.h"
#include "script/cexpression.h"
#include "script/crecursionguard.h"
#include "script/cscript.h"

#include <cstring>
#include <iterator>
#include <string>

namespace {

// The value keywords every object knows, sorted for both sorted lookups.
enum ValueKeyword
{
    VK_CATEGORY,
    VK_DESCRIPTION,
    VK_EVAL,
    VK_HVAL,
    VK_LISTCOL,
    VK_QVAL,
    VK_SRC,
    VK_STRCHAR,
    VK_STRCHARAT,
    VK_STRFIRSTCAP,
    VK_STRLEFT,
    VK_STRMID,
    VK_STRRIGHT,
    VK_STRTOLOWER,
    VK_STRTOUPPER,
    VK_SUBSECTION,
    VK_VALSTR,
    VK_VAR,
    VK_QTY
};

// Entries stand in the order of the enum, because a found index is used directly as a
// ValueKeyword. The order is also alphabetical without regard to case, as the sorted lookups need:
// SUBSECTION follows StrToUpper, though a case-sensitive sort would put it before StrChar.
const char* const k_valueKeywords[VK_QTY] = {
    "CATEGORY", "DESCRIPTION", "Eval",       "Hval",        "Listcol", "Qval",
    "SRC",      "StrChar",     "StrCharAt",  "StrFirstCap", "StrLeft", "StrMid",
    "StrRight", "StrToLower",  "StrToUpper", "SUBSECTION",  "Valstr",  "VAR",
};

const char* const k_verbs[] = {"DUMPKEYS", "DUMPVERBS", "SHOW", "TRIGGER"};

// String functions take at most this many parts: the arguments, then what follows the ")".
constexpr int MAX_STRING_FUNCTION_PARTS = 4;

// How deep "I." references currently go; chains of them are cut like nested expressions.
CRecursionState g_refRecursion;

void AppendLines(CGString& sink, const char* const* table, int count)
{
    for (int i = 0; i < count; ++i) {
        sink += table[i];
        sink += '\n';
    }
}

int EvaluateCopy(const char* text)
{
    // Function calls split their text in place, so the caller's key is left as it was.
    std::string copy(text);
    char* cursor = copy.data();
    return g_Exp.GetVal(cursor);
}

void ChooseConditional(const char* argument, CGString& value)
{
    // The copy is cut at "?" and its remainder at ":", so "1?yes:no" gives the condition "1" and
    // the branches "yes" and "no"; a nonzero condition picks "yes".
    std::string copy(argument);
    char* condition = copy.data();
    char* first;
    char* second;
    SplitToken(condition, first, "?");
    SplitToken(first, second, ":");
    char* cursor = condition;
    const char* chosen = g_Exp.GetVal(cursor) != 0 ? first : second;
    // An empty branch gives a single space, so the value is not left empty.
    value = *chosen != '\0' ? chosen : " ";
}

void ApplyStringFunction(int keyword, const char* argument, CGString& value)
{
    std::string copy(argument);
    char* text = SkipWhiteSpace(copy.data());
    if (*text == '(')
        ++text;
    // The parts point into the local copy, so a result has to be stored in the value before
    // returning. For StrToLower, "(ABC)" loses its "(", is split at ")" and gives "abc".
    char* parts[MAX_STRING_FUNCTION_PARTS];
    if (SplitArgs(text, parts, MAX_STRING_FUNCTION_PARTS, ",)") == 0) {
        g_pLog->LogError("Bad string function usage. missing )\n");
        return;
    }
    if (keyword == VK_STRTOLOWER) {
        value = parts[0];
        value.MakeLower();
    } else if (keyword == VK_STRTOUPPER) {
        value = parts[0];
        value.MakeUpper();
    }
}

} // namespace

int CScriptObj::TriggerHook(const char*, CScriptObj*, const char*)
{
    return 2;
}

void CScriptObj::ListKeys(CGString& sink) const
{
    AppendLines(sink, k_valueKeywords, VK_QTY);
}

void CScriptObj::ListVerbs(CGString& sink) const
{
    AppendLines(sink, k_verbs, static_cast<int>(std::size(k_verbs)));
}

bool CScriptObj::ResolveRef(const char*& key, CScriptObj*& ref)
{
    if ((key[0] == 'I' || key[0] == 'i') && key[1] == '.') {
        key += 2;
        ref = this;
        return true;
    }
    return false;
}

bool CScriptObj::GetKeyValue(const char* key, CGString& value, CScriptObj* source)
{
    const char* rest = key;
    CScriptObj* ref = nullptr;
    if (ResolveRef(rest, ref)) {
        if (ref == nullptr) {
            // A reference that resolves to no object reads as "0", and one with nothing after it
            // reads as "1", so a script can test whether the object exists.
            value = CGString("0");
            return true;
        }
        if (*rest == '\0') {
            value = CGString("1");
            return true;
        }
        // The guard has to live through the nested call: in "I.I.EVAL 1" each prefix enters this
        // method again one level deeper.
        CRecursionGuard guard(g_refRecursion);
        if (guard.IsTooDeep()) {
            if (guard.Cut())
                g_pLog->LogError("Key references nested too deeply\n");
            return false;
        }
        return ref->GetKeyValue(rest, value, source);
    }

    int keyword = FindKeywordHeadSorted(key, k_valueKeywords, VK_QTY);
    if (keyword < 0)
        return false;
    // The lookup matches the head of the key, so the argument starts right behind the keyword's
    // length; dots between the two are skipped.
    const char* argument = key + std::strlen(k_valueKeywords[keyword]);
    while (*argument == '.')
        ++argument;

    switch (keyword) {
    case VK_EVAL:
    case VK_VALSTR:
        value.Format("%d", EvaluateCopy(argument));
        return true;
    case VK_HVAL:
        // The leading "0" marks the text as hexadecimal: 255 becomes "0ff".
        value.Format("0%x", static_cast<unsigned>(EvaluateCopy(argument)));
        return true;
    case VK_QVAL:
        ChooseConditional(argument, value);
        return true;
    case VK_STRCHAR:
    case VK_STRCHARAT:
    case VK_STRFIRSTCAP:
    case VK_STRLEFT:
    case VK_STRMID:
    case VK_STRRIGHT:
    case VK_STRTOLOWER:
    case VK_STRTOUPPER:
        ApplyStringFunction(keyword, argument, value);
        return true;
    default:
        return false;
    }
}

bool CScriptObj::ApplyVerb(CScript& script, CScriptObj* source)
{
    const char* rest = script.GetKey();
    CScriptObj* ref = nullptr;
    // A bare "I." leaves no key to pass on, so it falls through to LoadKey with its whole text.
    if (ResolveRef(rest, ref) && ref != nullptr && *rest != '\0') {
        CRecursionGuard guard(g_refRecursion);
        if (guard.IsTooDeep()) {
            if (guard.Cut())
                g_pLog->LogError("Key references nested too deeply\n");
            return false;
        }
        // This script lives only for the call, so the referenced object must not keep pointers to
        // its key or arguments.
        CScript line(rest, script.GetArgs());
        return ref->ApplyVerb(line, source);
    }
    return LoadKey(script);
}

bool CScriptObj::LoadKey(CScript& script)
{
    if (FindKeywordSorted(script.GetKey(), k_valueKeywords, VK_QTY) >= 0)
        return true;
    g_pLog->LogError("Undefined keyword '%s'\n", script.GetKey());
    return false;
}

bool CScriptObj::LoadSection(CScript& script)
{
    while (script.ReadKeyParse()) {
        // Trigger blocks ("ON=...", and any key beginning with "ON") end the object's keys.
        const char* key = script.GetKey();
        // The line that ends the loop has already been read; it stays the script's current key for
        // the caller.
        if ((key[0] == 'O' || key[0] == 'o') && (key[1] == 'N' || key[1] == 'n'))
            break;
        // The result is ignored, so a rejected key does not stop the rest of the section from
        // loading.
        LoadKey(script);
    }
    return true;
}
