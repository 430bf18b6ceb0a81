// The expression evaluator: reads a signed 32-bit integer expression from a modifiable text at a
// cursor and moves the cursor past what it consumed. A leading 0 means hexadecimal; all operators
// have the same strength and apply from right to left ("2*3+4" is 14); arithmetic wraps around.
// Names are looked up in the evaluator's definitions table.
#pragma once

#include "script/crecursionguard.h"
#include "script/cvardefarray.h"

#include <cstdint>

class CScript;

class CExpression
{
public:
    // Most values a random set "{...}" holds.
    static constexpr int MAX_SET_VALUES = 64;

    CExpression() = default;
    CExpression(const CExpression&) = delete;
    CExpression& operator=(const CExpression&) = delete;

    // A whole expression: one value, then at most one operator whose right operand is again a whole
    // expression. A null cursor gives 0.
    int GetVal(char*& cursor);
    // One value: a number, a name, a function call, a group, a random set or a unary operator with
    // its operand.
    int ReadSingleValue(char*& cursor);
    // When a binary operator follows, consumes it and its right operand and answers the result;
    // otherwise answers `left`. A closing bracket is consumed.
    int ApplyOperator(int left, char*& cursor);
    // The values of a random set after its "{", up to `maxCount`; answers the count.
    int ReadSetValues(char*& cursor, int* values, int maxCount);
    // A random choice from the set after a "{": one value as it is, two as a range, more as pairs
    // of value and weight.
    int ReadRandomSet(char*& cursor);
    // 0 when n <= 0, otherwise a pseudo-random number from 0 to n - 1.
    int RandomBelow(int n);
    // GetVal of the script's arguments; the arguments position moves past the expression.
    int ReadArgNumber(CScript& script);
    // A text that is one number up to its end (a leading 0 meaning hexadecimal): its value as
    // GetVal gives it, the cursor at the end, and true. False, nothing moved, for any other text.
    static bool ReadWholeNumber(char*& cursor, int& value);

    // Names used in expressions.
    CVarDefArray m_varDefs;

private:
    int ReadDecimal(char*& cursor);
    int ReadHexadecimal(char*& cursor);
    int ReadFunctionCall(int function, char*& cursor);
    int ReadName(char*& cursor);
    // Answers 0 for a value nested too deeply and skips the rest of the text.
    int CutTooDeep(CRecursionGuard& guard, char*& cursor);
    // 0 to 32767; the sequence is the same in every run.
    int NextRandom();

    uint32_t m_randomState = 1;
    CRecursionState m_recursion;
};

// The evaluator of the process.
extern CExpression g_Exp;
