/*
 * Takes over g_pLog while it lives and then restores the earlier log, so nested captures must end
 * in reverse order.
 */
#include "support/logcapture.h"

CLogCapture::CLogCapture() : m_previous(g_pLog)
{
    g_pLog = this;
}

CLogCapture::~CLogCapture()
{
    g_pLog = m_previous;
}

int CLogCapture::OutputText(int level, const char* text)
{
    // A null text is recorded as an empty line, since std::string cannot be built from null.
    m_lines.push_back({level, text ? text : ""});
    return 0;
}

std::vector<std::string> CLogCapture::GetTexts() const
{
    std::vector<std::string> texts;
    for (const Line& line : m_lines)
        texts.push_back(line.text);
    return texts;
}

std::string CLogCapture::GetAllText() const
{
    std::string all;
    for (const Line& line : m_lines)
        all += line.text;
    return all;
}

bool CLogCapture::Contains(const std::string& text) const
{
    for (const Line& line : m_lines) {
        // Matches whole lines, including the newline.
        if (line.text == text)
            return true;
    }
    return false;
}
