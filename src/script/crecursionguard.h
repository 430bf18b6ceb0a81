// Counts how deep a recursion driven by input text has gone, so that deeply nested input (a long run
// of "(" or "-", a definition that names itself) cannot exhaust the stack.
#pragma once

class CRecursionGuard
{
public:
    // Far beyond any real script; deeper nesting is cut.
    static constexpr int MAX_DEPTH = 256;

    explicit CRecursionGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~CRecursionGuard() { --m_depth; }
    CRecursionGuard(const CRecursionGuard&) = delete;
    CRecursionGuard& operator=(const CRecursionGuard&) = delete;

    bool IsTooDeep() const { return m_depth > MAX_DEPTH; }

private:
    int& m_depth;
};
