// talmormap-tool search --client-dir DIR --ids LOW[-HIGH] [--area X,Y,W,H] [--names]: the tile
// search of the program, printing its rows one a line in the order of the scan (block rows from
// the north, blocks from the west, records as stored). The ids are read as the search dialog reads
// them: decimal, or hexadecimal after a leading 0; without --names the rows have no name part.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "foundation/mapconst.h"
#include "survey/tileid.h"
#include "survey/tilenames.h"
#include "survey/tilescan.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct CSearchRequest
{
    std::string clientDir;
    int32_t low = 0;
    int32_t high = 0;
    CGRect area{0, 0, MAP_SIZE_X, MAP_SIZE_Y};
    bool names = false;
};

int Refuse(const std::string& message)
{
    return BadArguments("search", message, SEARCH_USAGE);
}

// One id as the dialog reads it, refused when the text holds more than the number or lies outside
// the 16-bit tile ids.
bool ParseId(const std::string& text, int32_t& id)
{
    if (text.empty() || text.size() > 12)
        return false;
    bool hex = text[0] == '0' && text.size() > 1;
    for (size_t i = hex ? 1 : 0; i < text.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (!(hex ? std::isxdigit(ch) : std::isdigit(ch)))
            return false;
    }
    id = ReadTileId(text.c_str());
    return id >= 0 && id <= 0xFFFF;
}

bool ParseIds(const std::string& text, CSearchRequest& request)
{
    size_t dash = text.find('-');
    if (dash == std::string::npos)
        return ParseId(text, request.low);
    return ParseId(text.substr(0, dash), request.low) && ParseId(text.substr(dash + 1), request.high);
}

int ParseArguments(int argc, char** argv, CSearchRequest& request)
{
    bool haveIds = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--names") {
            request.names = true;
            continue;
        }
        if (option != "--client-dir" && option != "--ids" && option != "--area")
            return Refuse((option.rfind("--", 0) == 0 ? "unknown option '" : "unexpected argument '") + option + "'");
        if (i + 1 >= argc)
            return Refuse("option '" + option + "' needs a value");
        std::string value = argv[++i];
        if (option == "--client-dir") {
            request.clientDir = value;
        } else if (option == "--ids") {
            if (!ParseIds(value, request))
                return CommandFailure("search",
                                      "bad --ids '" + value +
                                          "': LOW or LOW-HIGH, decimal or hexadecimal after a leading 0, "
                                          "from 0 to 65535",
                                      2);
            haveIds = true;
        } else {
            int x = 0, y = 0, width = 0, height = 0;
            if (!ParseArea(value, x, y, width, height))
                return CommandFailure(
                    "search", "bad --area '" + value + "': X,Y,W,H of cells on the map (W and H at least 1)", 2);
            request.area = CGRect(x, y, x + width, y + height);
        }
    }
    if (request.clientDir.empty() || !haveIds)
        return Refuse("--client-dir and --ids are needed");
    std::error_code failure;
    if (!std::filesystem::is_directory(request.clientDir, failure))
        return CommandFailure("search", "--client-dir '" + request.clientDir + "' is not a folder", 2);
    return 0;
}

class CPrintingSink : public CTileScanSink
{
public:
    explicit CPrintingSink(CTileNames* names) : m_pNames(names) {}
    void OnFinds(const CTileFind* finds, size_t count) override
    {
        for (const CTileFind* find = finds; find != finds + count; ++find) {
            const char* name = m_pNames ? m_pNames->GetItemName(find->id) : nullptr;
            std::string row = FormatStaticRow(find->x, find->y, find->z, find->id, name);
            row += '\n';
            std::fwrite(row.data(), 1, row.size(), stdout);
        }
    }
    void OnProgress(int) override {}

private:
    CTileNames* m_pNames;
};

} // namespace

int RunSearch(int argc, char** argv)
{
    CSearchRequest request;
    if (int code = ParseArguments(argc, argv, request))
        return code;
    if (int code = OpenClientFolder("search", request.clientDir))
        return code;
    if (!NormaliseTileRange(request.low, request.high))
        return 0; // as the dialog: both ends 0 search nothing
    CTileNames names(CClientSource::Program());
    CPrintingSink sink(request.names ? &names : nullptr);
    std::atomic<bool> stop{false};
    CTileScan(CClientSource::Program()).Run(request.area, uint16_t(request.low), uint16_t(request.high), sink, stop);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return CommandFailure("search", "can't write the rows", 1);
    return 0;
}
