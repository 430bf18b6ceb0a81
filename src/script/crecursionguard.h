// Limits how deep a recursion driven by input text may go, so that deeply nested input (a long run
// of "(" or "-", a definition that names itself) cannot exhaust the stack.
#pragma once

// Shared by the guards of one recursion.
struct CRecursionState
{
    int depth = 0;
    bool cut = false; // the outermost call now running went too deep somewhere
};

class CRecursionGuard
{
public:
    // Far beyond any real script; deeper nesting is cut.
    static constexpr int MAX_DEPTH = 256;

    explicit CRecursionGuard(CRecursionState& state) : m_state(state) { ++m_state.depth; }
    ~CRecursionGuard()
    {
        if (--m_state.depth == 0)
            m_state.cut = false;
    }
    CRecursionGuard(const CRecursionGuard&) = delete;
    CRecursionGuard& operator=(const CRecursionGuard&) = delete;

    // True when this call must not go on: it is too deep, or the outermost call was already cut.
    // Once cut, every call still to come in the same outermost call returns at once, so that the
    // calls above cannot start the deep work again.
    bool IsTooDeep() const { return m_state.cut || m_state.depth > MAX_DEPTH; }
    // Marks the outermost call as cut; true the first time, for a single log line.
    bool Cut()
    {
        bool first = !m_state.cut;
        m_state.cut = true;
        return first;
    }

private:
    CRecursionState& m_state;
};
