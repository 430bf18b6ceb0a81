#include "script/cexpression.h"

#include "foundation/ceventlog.h"
#include "foundation/textutil.h"
#include "script/crecursionguard.h"
#include "script/cscript.h"

#include <cstring>

CExpression g_Exp;

namespace {

// The intrinsic functions, sorted for FindKeywordHeadSorted.
enum Function
{
    FUNC_ID,
    FUNC_ISBIT,
    FUNC_RAND,
    FUNC_RANDBELL,
    FUNC_STRASCII,
    FUNC_STRCMP,
    FUNC_STRCMPI,
    FUNC_STRINDEXOF,
    FUNC_STRLEN,
    FUNC_STRMATCH,
    FUNC_QTY
};

const char* const k_functions[FUNC_QTY] = {
    "ID", "ISBIT", "RAND", "RANDBELL", "StrAscii", "STRCMP", "STRCMPI", "StrIndexOf", "STRLEN", "STRMATCH",
};

// A function call's text holds its arguments and then what follows the closing parenthesis.
constexpr int MAX_FUNCTION_PARTS = 4;

bool IsDigit(unsigned char ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsLetter(unsigned char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool IsClosingBracket(char ch)
{
    return ch == ')' || ch == ']' || ch == '}';
}

// Characters after which ReadSetValues lets an operator join the last value.
bool IsSetOperator(char ch)
{
    return ch != '\0' && std::strchr("&*+/<>|", ch) != nullptr;
}

int Wrap(uint32_t value)
{
    return static_cast<int>(value);
}

} // namespace

int CExpression::GetVal(char*& cursor)
{
    if (cursor == nullptr)
        return 0;
    CRecursionGuard guard(m_recursion);
    if (guard.IsTooDeep())
        return CutTooDeep(guard, cursor);
    cursor = SkipWhiteSpace(cursor);
    int value;
    // Only where the value's own reading would not be cut for its depth.
    if (m_recursion.depth < CRecursionGuard::MAX_DEPTH && ReadWholeNumber(cursor, value))
        return value;
    value = ReadSingleValue(cursor);
    return ApplyOperator(value, cursor);
}

bool CExpression::ReadWholeNumber(char*& cursor, int& value)
{
    // Most expressions in a script are one number alone ("CLASS=12", "FLAGS=0400"); they give what
    // the general reading gives, a leading 0 meaning hexadecimal, without its detours.
    const char* scan = cursor;
    uint32_t number = 0;
    if (*scan == '0') {
        for (int digit; (digit = HexDigitValue(static_cast<unsigned char>(*++scan))) >= 0;)
            number = number * 16 + static_cast<uint32_t>(digit);
    } else {
        if (!IsDigit(static_cast<unsigned char>(*scan)))
            return false;
        for (; IsDigit(static_cast<unsigned char>(*scan)); ++scan)
            number = number * 10 + static_cast<uint32_t>(*scan - '0');
    }
    if (*scan != '\0')
        return false;
    cursor += scan - cursor;
    value = Wrap(number);
    return true;
}

int CExpression::CutTooDeep(CRecursionGuard& guard, char*& cursor)
{
    if (guard.Cut())
        g_pLog->LogError("Exp_GetVal Expression nested too deeply\n");
    // The rest of the text is skipped, so that the readers still active above stop at once
    // instead of reading it again.
    cursor += std::strlen(cursor);
    return 0;
}

int CExpression::ReadSingleValue(char*& cursor)
{
    CRecursionGuard guard(m_recursion);
    if (guard.IsTooDeep())
        return CutTooDeep(guard, cursor);
    cursor = SkipWhiteSpace(cursor);
    unsigned char ch = static_cast<unsigned char>(*cursor);

    if (ch == '0') {
        if (cursor[1] != '.')
            return ReadHexadecimal(cursor);
        cursor += 2;
        return ReadDecimal(cursor);
    }
    if (IsDigit(ch) || ch == '.')
        return ReadDecimal(cursor);
    if (IsLetter(ch) || ch == '_') {
        int function = FindKeywordHeadSorted(cursor, k_functions, FUNC_QTY);
        if (function >= 0 && cursor[std::strlen(k_functions[function])] == '(')
            return ReadFunctionCall(function, cursor);
        return ReadName(cursor);
    }

    switch (ch) {
    case '!':
        ++cursor;
        if (*cursor == '=') {
            ++cursor;
            return ReadSingleValue(cursor);
        }
        return ReadSingleValue(cursor) == 0 ? 1 : 0;
    case '-':
        ++cursor;
        return Wrap(0u - static_cast<uint32_t>(ReadSingleValue(cursor)));
    case '~':
        ++cursor;
        return ~ReadSingleValue(cursor);
    case '+':
        ++cursor;
        return ReadSingleValue(cursor);
    case '(':
    case '[':
        // The closing bracket is consumed by ApplyOperator.
        ++cursor;
        return GetVal(cursor);
    case '{':
        ++cursor;
        return ReadRandomSet(cursor);
    case '\0':
    case ',':
    case ';':
        return 0;
    default:
        g_pLog->LogError("Undefined symbol '%s'\n", "");
        return 0;
    }
}

int CExpression::ReadDecimal(char*& cursor)
{
    // Dots are skipped: "1.5" and ".15" read 15.
    uint32_t value = 0;
    for (;; ++cursor) {
        unsigned char ch = static_cast<unsigned char>(*cursor);
        if (IsDigit(ch))
            value = value * 10 + (ch - '0');
        else if (ch != '.')
            return Wrap(value);
    }
}

int CExpression::ReadHexadecimal(char*& cursor)
{
    // No "x" is recognised: "0x10" reads 0 and stops at the "x".
    uint32_t value = 0;
    for (int digit; (digit = HexDigitValue(static_cast<unsigned char>(*cursor))) >= 0; ++cursor)
        value = value * 16 + static_cast<uint32_t>(digit);
    return Wrap(value);
}

int CExpression::ReadFunctionCall(int function, char*& cursor)
{
    cursor += std::strlen(k_functions[function]) + 1;
    char* parts[MAX_FUNCTION_PARTS];
    int count = SplitArgs(cursor, parts, MAX_FUNCTION_PARTS, ",)");
    if (count == 0) {
        g_pLog->LogError("Bad intrinsic function usage. missing )\n");
        return 0;
    }
    // Reading goes on with the last part, what follows the closing parenthesis. Without any
    // separator the only part is the argument itself, which is then consumed rather than read a
    // second time as the text after the call.
    cursor = count > 1 ? parts[count - 1] : parts[0] + std::strlen(parts[0]);

    const char* first = parts[0];
    switch (function) {
    case FUNC_RAND: {
        char* argument = parts[0];
        return RandomBelow(GetVal(argument));
    }
    case FUNC_STRASCII:
        return static_cast<signed char>(first[0]);
    case FUNC_STRCMP: {
        if (count < 2)
            return 1;
        int result = std::strcmp(first, parts[1]);
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    }
    case FUNC_STRCMPI:
        return count < 2 ? 1 : CompareNoCase(first, parts[1]);
    case FUNC_STRLEN:
        return static_cast<int>(std::strlen(first));
    default:
        // The functions without a result of their own read a name after the call.
        return ReadName(cursor);
    }
}

int CExpression::ReadName(char*& cursor)
{
    const char* scan = cursor;
    if (CVarDefBase* definition = m_varDefs.FindDefName(scan)) {
        cursor += scan - cursor;
        return definition->GetValNum();
    }
    // A run longer than a name can be is reported as an empty name and not skipped.
    int length = CVarDefArray::GetNameLength(cursor);
    if (length > CVarDefArray::MAX_NAME_LENGTH)
        length = 0;
    g_pLog->LogError("Undefined symbol '%.*s'\n", length, cursor);
    cursor += length;
    return 0;
}

int CExpression::ApplyOperator(int left, char*& cursor)
{
    cursor = SkipWhiteSpace(cursor);
    char ch = *cursor;
    char next = ch != '\0' ? cursor[1] : '\0';
    switch (ch) {
    case ')':
    case ']':
    case '}':
        ++cursor;
        return left;
    case '*':
        ++cursor;
        return Wrap(static_cast<uint32_t>(left) * static_cast<uint32_t>(GetVal(cursor)));
    case '+':
        ++cursor;
        return Wrap(static_cast<uint32_t>(left) + static_cast<uint32_t>(GetVal(cursor)));
    case '-':
        ++cursor;
        return Wrap(static_cast<uint32_t>(left) - static_cast<uint32_t>(GetVal(cursor)));
    case '/': {
        ++cursor;
        int right = GetVal(cursor);
        if (right == 0) {
            g_pLog->LogError("Exp_GetVal Divide by 0\n");
            return left;
        }
        // The one quotient that does not fit wraps around like the other operators.
        if (right == -1)
            return Wrap(0u - static_cast<uint32_t>(left));
        return left / right;
    }
    case '<':
        if (next == '=') {
            cursor += 2;
            return left <= GetVal(cursor) ? 1 : 0;
        }
        if (next == '<') {
            cursor += 2;
            return Wrap(static_cast<uint32_t>(left) << (GetVal(cursor) & 31));
        }
        ++cursor;
        return left < GetVal(cursor) ? 1 : 0;
    case '>':
        if (next == '=') {
            cursor += 2;
            return left >= GetVal(cursor) ? 1 : 0;
        }
        if (next == '>') {
            cursor += 2;
            return left >> (GetVal(cursor) & 31);
        }
        ++cursor;
        return left > GetVal(cursor) ? 1 : 0;
    case '=':
        while (*cursor == '=')
            ++cursor;
        return left == GetVal(cursor) ? 1 : 0;
    case '!':
        if (next == '=') {
            cursor += 2;
            return left != GetVal(cursor) ? 1 : 0;
        }
        ++cursor;
        return left;
    case '&':
        if (next == '&') {
            cursor += 2;
            int right = GetVal(cursor);
            return left != 0 && right != 0 ? 1 : 0;
        }
        ++cursor;
        return left & GetVal(cursor);
    case '|':
        if (next == '|') {
            cursor += 2;
            int right = GetVal(cursor);
            return left != 0 || right != 0 ? 1 : 0;
        }
        ++cursor;
        return left | GetVal(cursor);
    default:
        return left;
    }
}

int CExpression::ReadSetValues(char*& cursor, int* values, int maxCount)
{
    if (cursor == nullptr || maxCount <= 0)
        return 0;
    int count = 0;
    for (;;) {
        char ch = *cursor;
        if (ch == '\0' || ch == ',' || ch == ';')
            break;
        values[count] = ReadSingleValue(cursor);
        ++count;
        if (count >= maxCount)
            break;
        // "{1-5}" is the pair 1 and 5, while "{1 -5}" is the pair 1 and -5.
        if (*cursor == '-' && count == 1) {
            ++cursor;
            continue;
        }
        cursor = SkipWhiteSpace(cursor);
        ch = *cursor;
        if (IsSetOperator(ch)) {
            values[count - 1] = ApplyOperator(values[count - 1], cursor);
        } else if (IsClosingBracket(ch)) {
            ++cursor;
            break;
        }
    }
    return count;
}

int CExpression::ReadRandomSet(char*& cursor)
{
    int values[MAX_SET_VALUES];
    int count = ReadSetValues(cursor, values, MAX_SET_VALUES);
    if (count == 0)
        return 0;
    if (count == 1)
        return values[0];
    if (count == 2) {
        int low = values[0] < values[1] ? values[0] : values[1];
        int high = values[0] < values[1] ? values[1] : values[0];
        uint32_t span = static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
        return Wrap(static_cast<uint32_t>(low) + static_cast<uint32_t>(RandomBelow(Wrap(span + 1))));
    }

    // Pairs of choice and weight; with an odd count the last choice has no weight.
    uint32_t total = 0;
    for (int i = 1; i < count; i += 2) {
        if (values[i] == 0)
            g_pLog->LogError("Weight of 0 in random set?\n");
        total += static_cast<uint32_t>(values[i]);
    }
    // Weights that add up to nothing positive leave nothing to draw from: the first choice.
    if (Wrap(total) <= 0)
        return values[0];
    // The walk wraps around like all other arithmetic of the evaluator.
    uint32_t remaining = static_cast<uint32_t>(RandomBelow(Wrap(total))) + 1u;
    for (int i = 1; i < count; i += 2) {
        remaining -= static_cast<uint32_t>(values[i]);
        if (Wrap(remaining) <= 0)
            return values[i - 1];
    }
    return values[0];
}

int CExpression::NextRandom()
{
    m_randomState = m_randomState * 1103515245u + 12345u;
    return static_cast<int>((m_randomState >> 16) & 0x7FFF);
}

int CExpression::RandomBelow(int n)
{
    if (n <= 0)
        return 0;
    int random = NextRandom();
    if (n <= 0x7FFF)
        return random % n;
    return static_cast<int>((static_cast<uint32_t>(random) * static_cast<uint32_t>(n)) >> 15);
}

int CExpression::ReadArgNumber(CScript& script)
{
    char* cursor = script.GetArgs();
    int value = GetVal(cursor);
    script.SetArgs(cursor);
    return value;
}
