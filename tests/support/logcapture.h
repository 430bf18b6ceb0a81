// A log sink for tests: while it lives it is the process's log and records every line written.
#pragma once

#include "foundation/ceventlog.h"

#include <string>
#include <vector>

class CLogCapture : public CEventLog
{
public:
    struct Line
    {
        int level;
        std::string text;
    };

    CLogCapture();
    ~CLogCapture() override;
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    int OutputText(int level, const char* text) override;

    const std::vector<Line>& GetLines() const { return m_lines; }
    // The texts alone, in the order written.
    std::vector<std::string> GetTexts() const;
    // Every text joined, for a quick look in a failure message.
    std::string GetAllText() const;
    int GetCount() const { return static_cast<int>(m_lines.size()); }
    bool Contains(const std::string& text) const;
    void Clear() { m_lines.clear(); }

private:
    CEventLog* m_previous;
    std::vector<Line> m_lines;
};
