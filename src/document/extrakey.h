// One of a region's own keys (those the program does not interpret), with its value as text.
#pragma once

#include <string>
#include <vector>

struct CExtraKey
{
    std::string key;
    std::string value;

    friend bool operator==(const CExtraKey&, const CExtraKey&) = default;
};

using CExtraKeyList = std::vector<CExtraKey>;
