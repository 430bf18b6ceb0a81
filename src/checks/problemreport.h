// Problems written for people and for other programs: one line of text each, CSV rows, or a JSON
// array; and the summary that counts them kind by kind.
#pragma once

#include "checks/problem.h"

#include <string>
#include <vector>

enum class ProblemFormat
{
    Text,
    Csv,
    Json,
};

// False for a name that is none of "text", "csv" and "json".
bool ParseProblemFormat(const std::string& name, ProblemFormat& format);

// The whole report: for text one line a problem; for CSV a header row and a row a problem; for
// JSON an array of objects. Every line ends in "\n".
std::string FormatProblems(const std::vector<CProblem>& problems, ProblemFormat format);

// "N problems (E errors, W warnings): K x kind, ..." with the kinds in the order first met;
// "no problems" for none.
std::string SummarizeProblems(const std::vector<CProblem>& problems);

int CountErrors(const std::vector<CProblem>& problems);
