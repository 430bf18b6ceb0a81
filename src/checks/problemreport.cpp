/*
 * Writes a list of problems as text, CSV or JSON, and condenses it into a one-line summary.
 * ParseProblemFormat turns a format name into the value FormatProblems takes, and
 * SummarizeProblems relies on CountErrors for its split into errors and warnings. The functions
 * share no state and leave the problems as they are, in the order given.
 */
#include "checks/problemreport.h"

#include "checks/textfields.h"

#include <cstdio>
#include <utility>

bool ParseProblemFormat(const std::string& name, ProblemFormat& format)
{
    // A new format needs an entry here as well as a case in FormatProblems.
    static const std::pair<const char*, ProblemFormat> kFormats[] = {
        {"text", ProblemFormat::Text}, {"csv", ProblemFormat::Csv}, {"json", ProblemFormat::Json}};
    for (const auto& [known, value] : kFormats) {
        // Compares the characters, not the pointers, and minds the case: "CSV" is refused.
        if (name == known) {
            format = value;
            return true;
        }
    }
    return false;
}

std::string FormatProblems(const std::vector<CProblem>& problems, ProblemFormat format)
{
    std::string out;
    if (format == ProblemFormat::Csv)
        out = "severity,kind,x,y,z,plane,message,section,line\n";
    // With no problems the two JSON ends join to "[]" on one line; otherwise each object gets a
    // line of its own.
    if (format == ProblemFormat::Json)
        out = problems.empty() ? "[" : "[\n";
    bool first = true;
    for (const CProblem& problem : problems) {
        const bool placed = problem.where.IsValid();
        // Without a valid place all four CSV coordinates stay empty; the JSON case writes null
        // instead, so that its keys are present in every object.
        auto coordinate = [&](int value) { return placed ? std::to_string(value) : std::string(); };
        switch (format) {
        case ProblemFormat::Text:
            out += problem.FormatText() + "\n";
            break;
        case ProblemFormat::Csv:
            out += std::string(problem.GetSeverityText()) + "," + problem.kind + "," + coordinate(problem.where.x) +
                   "," + coordinate(problem.where.y) + "," + coordinate(problem.where.z) + "," +
                   coordinate(problem.where.map) + "," + CsvField(problem.message) + "," +
                   CsvField(problem.section) + "," + (problem.line > 0 ? std::to_string(problem.line) : "") + "\n";
            break;
        case ProblemFormat::Json: {
            auto number = [&](int value) { return placed ? std::to_string(value) : std::string("null"); };
            out += std::string(first ? "" : ",\n") + "  {\"severity\": " + JsonString(problem.GetSeverityText()) +
                   ", \"kind\": " + JsonString(problem.kind) + ", \"x\": " + number(problem.where.x) +
                   ", \"y\": " + number(problem.where.y) + ", \"z\": " + number(problem.where.z) +
                   ", \"plane\": " + number(problem.where.map) + ", \"message\": " + JsonString(problem.message) +
                   ", \"section\": " + JsonString(problem.section) +
                   ", \"line\": " + (problem.line > 0 ? std::to_string(problem.line) : std::string("null")) + "}";
            break;
        }
        }
        // Only the JSON case reads this, to put the comma before every object but the first.
        first = false;
    }
    if (format == ProblemFormat::Json)
        out += problems.empty() ? "]\n" : "\n]\n";
    return out;
}

int CountErrors(const std::vector<CProblem>& problems)
{
    int errors = 0;
    for (const CProblem& problem : problems)
        errors += problem.severity == ProblemSeverity::Error ? 1 : 0;
    return errors;
}

std::string SummarizeProblems(const std::vector<CProblem>& problems)
{
    if (problems.empty())
        return "no problems";
    // A vector searched from the front, not a map, because the summary names the kinds in the
    // order first met.
    std::vector<std::pair<std::string, int>> kinds;
    for (const CProblem& problem : problems) {
        auto found = kinds.begin();
        // The stored kind is a std::string, so equal texts match even when their pointers differ.
        while (found != kinds.end() && found->first != problem.kind)
            ++found;
        if (found == kinds.end())
            kinds.emplace_back(problem.kind, 1);
        else
            ++found->second;
    }
    const int errors = CountErrors(problems);
    // Whatever is not an error counts as a warning, so the two numbers add up to the total.
    const int warnings = static_cast<int>(problems.size()) - errors;
    // Two errors of kind "a" and a warning of kind "b" give "3 problems (2 errors, 1 warning): 2 x
    // a, 1 x b".
    std::string text = std::to_string(problems.size()) + (problems.size() == 1 ? " problem (" : " problems (") +
                       std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") + std::to_string(warnings) +
                       (warnings == 1 ? " warning):" : " warnings):");
    const char* separator = " ";
    for (const auto& [kind, count] : kinds) {
        text += separator + std::to_string(count) + " x " + kind;
        separator = ", ";
    }
    return text;
}
