/*
 * Builds a problem's one-line text, leaving out the place, section and line number where they are
 * not known.
 */
#include "checks/problem.h"

std::string CProblem::FormatText() const
{
    std::string text = std::string(GetSeverityText()) + " " + kind;
    if (where.IsValid())
        text += std::string(" at ") + where.FormatText();
    text += ": " + message;
    if (!section.empty() || line > 0) {
        text += " (";
        if (!section.empty())
            text += "section '" + section + "'";
        if (line > 0)
            text += (section.empty() ? "line " : ", line ") + std::to_string(line);
        text += ")";
    }
    return text;
}
