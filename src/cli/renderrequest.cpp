/*
 * Turns the arguments of a render into a checked request, puts its settings into force and reports
 * what had to be drawn black. The raw and the PNG render share these steps: they parse first, open
 * the client folder, apply the settings before drawing and report after the image is written.
 * Parsing touches only the request, while applying overwrites the global g_MapSettings, from which
 * the report later reads whether colours were in use.
 */
#include "cli/renderrequest.h"

#include "cli/arguments.h"
#include "cli/commands.h"
#include "clientdata/clientfiles.h"
#include "foundation/textutil.h"
#include "render/radarcolor.h"

#include <cstring>
#include <filesystem>

namespace {

// Ties a name that --show accepts to the flag it switches, through a pointer to member, so one
// loop can serve every setting.
struct CShowSetting
{
    const char* key;
    bool CMapSettings::*flag;
    bool overlay; // drawn over the map image: not in a raw image
};

// A setting can be named in --show only if it has a row here. The last column decides whether
// naming it rules out a raw image.
constexpr CShowSetting SHOW_SETTINGS[] = {
    {"ShowMap", &CMapSettings::ShowMap, false},
    {"ShowStatics", &CMapSettings::ShowStatics, false},
    {"ShowGrid", &CMapSettings::ShowGrid, true},
    {"ShowStaticBlocks", &CMapSettings::ShowStaticBlocks, false},
    {"ShowColor", &CMapSettings::ShowColor, false},
    {"ShowVerData", &CMapSettings::ShowVerData, false},
    {"ShowTeleports", &CMapSettings::ShowTeleports, true},
    {"ShowRegions", &CMapSettings::ShowRegions, true},
    {"ShowRLabel", &CMapSettings::ShowRLabel, true},
    {"ShowRIcons", &CMapSettings::ShowRIcons, true},
    {"ShowDynItems", &CMapSettings::ShowDynItems, true},
    {"ShowDynChars", &CMapSettings::ShowDynChars, true},
};

// The text must be longer than the suffix, so a bare ".png" does not count as a file name. For
// "map.PNG" the last 4 of 7 characters are compared, without regard to case.
bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    size_t length = std::strlen(suffix);
    return text.size() > length && CompareNoCase(text.c_str() + text.size() - length, suffix) == 0;
}

// Switches on the named Show settings and all others off; false with the first unknown name.
// Remembers the first overlay named.
bool ParseShowList(const std::string& list, CMapSettings& settings, std::string& unknown, std::string& overlay)
{
    // Cleared before the empty list is looked at, so an empty --show value leaves all of these
    // off.
    for (const CShowSetting& show : SHOW_SETTINGS)
        settings.*show.flag = false;
    if (list.empty())
        return true;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        // For "ShowMap,ShowGrid" the comma is at 7: the first name is the 7 characters from 0, and
        // the next starts at 8 and runs to the end. A trailing comma leaves an empty name, which
        // matches no key and is refused.
        std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const CShowSetting* found = nullptr;
        for (const CShowSetting& show : SHOW_SETTINGS)
            if (CompareNoCase(name.c_str(), show.key) == 0)
                found = &show;
        if (found == nullptr) {
            unknown = name;
            return false;
        }
        settings.*found->flag = true;
        if (found->overlay && overlay.empty())
            overlay = found->key;
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// A bad argument: the message with the usage line; exit code 2.
int Refuse(const std::string& message)
{
    return BadArguments("render", message, RENDER_USAGE);
}

} // namespace

// Answers 0 for a request that can be drawn, or 2 after printing the reason; the request may then
// be half filled. Options not given keep the request's initial values. A PNG render passes here
// twice with the same arguments, first in RunRender to learn the format and then in
// RunRenderPicture, which fills a request of its own.
int ParseRenderArguments(int argc, char** argv, CRenderRequest& request)
{
    bool haveArea = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // Every option takes a value, so a last word standing alone is wrong whatever it is.
        if (i + 1 >= argc)
            return Refuse(option.rfind("--", 0) == 0 ? "option '" + option + "' needs a value"
                                                     : "unexpected argument '" + option + "'");
        // The next word is taken as the value even if it looks like an option: "--zoom --map"
        // tries to read "--map" as a number and is refused.
        std::string value = argv[++i];
        if (option == "--client-dir") {
            request.clientDir = value;
        } else if (option == "--area") {
            if (!ParseArea(value, request.x, request.y, request.width, request.height))
                return CommandFailure(
                    "render", "bad --area '" + value + "': X,Y,W,H of cells on the map (W and H at least 1)",
                    2);
            haveArea = true;
        } else if (option == "--out") {
            request.out = value;
        } else if (option == "--map") {
            request.mapScript = value;
        } else if (option == "--world") {
            request.worldScript = value;
        } else if (option == "--zoom") {
            // 48 passes, while 40 is in range but leaves 8 when divided by 16.
            if (!ParseNumber(value, 32, 256, request.zoom) || request.zoom % 16 != 0)
                return CommandFailure("render", "bad --zoom '" + value + "': a multiple of 16 from 32 to 256",
                                      2);
            // Lets the raw check below tell a zoom that was asked for from the initial one.
            request.zoomGiven = true;
        } else if (option == "--clip") {
            if (!ParseNumber(value, -127, 127, request.clip))
                return CommandFailure("render", "bad --clip '" + value + "': a height from -127 to 127", 2);
        } else if (option == "--show") {
            std::string unknown;
            if (!ParseShowList(value, request.settings, unknown, request.firstOverlay))
                return CommandFailure("render", "bad --show: unknown setting '" + unknown + "'", 2);
        } else {
            return Refuse("unknown option '" + option + "'");
        }
    }
    // An option given with an empty value counts as missing here.
    if (request.clientDir.empty() || !haveArea || request.out.empty())
        return Refuse("--client-dir, --area and --out are needed");
    // With an error code to fill, a path that cannot be examined answers false instead of
    // throwing.
    std::error_code failure;
    if (!std::filesystem::is_directory(request.clientDir, failure))
        return CommandFailure("render", "--client-dir '" + request.clientDir + "' is not a folder", 2);
    // The ending alone chooses the format.
    if (EndsWithNoCase(request.out, ".raw"))
        request.raw = true;
    else if (!EndsWithNoCase(request.out, ".png"))
        return CommandFailure("render", "--out '" + request.out + "' must end in .png or .raw", 2);
    // An empty path means that no script was asked for.
    for (const std::string* script : {&request.mapScript, &request.worldScript}) {
        if (!script->empty() && !std::filesystem::is_regular_file(*script, failure))
            return CommandFailure("render", "'" + *script + "' is not a file", 2);
    }
    if (request.raw) {
        // A raw image is the map image itself: one pixel per cell, no overlays.
        if (request.zoomGiven && request.zoom != 32)
            return CommandFailure("render", "a .raw image is always at zoom 32; use .png for --zoom " +
                                                std::to_string(request.zoom), 2);
        // Only overlays named in --show are remembered, so those that are on from the start do not
        // stop a raw image.
        if (!request.firstOverlay.empty())
            return CommandFailure("render", "a .raw image holds the map only; use .png for " + request.firstOverlay,
                                  2);
        if (!request.mapScript.empty() || !request.worldScript.empty())
            return CommandFailure("render", "a .raw image holds the map only; use .png for --map and --world", 2);
    }
    return 0;
}

void ApplyRenderSettings(const CRenderRequest& request)
{
    // The whole settings are replaced first; zoom and clip height are kept apart in the request
    // and would be lost if they were set before this.
    g_MapSettings = request.settings;
    g_MapSettings.Zoom = request.zoom;
    g_MapSettings.ClipZ = request.clip;
}

// These lines are warnings: CommandFailure serves only to print them, its answer is dropped and
// the render still ends with code 0.
void ReportRenderFallbacks(int failedBlocks)
{
    if (failedBlocks > 0)
        CommandFailure("render",
                       failedBlocks == 1
                           ? std::string("1 block of the area could not be read from the client files; it is black")
                           : std::to_string(failedBlocks) +
                                 " blocks of the area could not be read from the client files; they are black",
                       0);
    // A colour takes two bytes, so a file of 1001 bytes counts as 500 colours.
    int64_t colours = g_ClientFiles.GetFile(VERFILE_RADARCOL).GetLength() / 2;
    // A short table matters only if colours are drawn from it, so nothing is said with ShowColor
    // off or with neither map nor statics shown.
    if (g_MapSettings.ShowColor && (g_MapSettings.ShowMap || g_MapSettings.ShowStatics) &&
        colours < 2 * RADARCOL_ITEM_BASE)
        CommandFailure("render", "radarcol.mul holds " + std::to_string(colours) + " colours, fewer than the " +
                                     std::to_string(2 * RADARCOL_ITEM_BASE) +
                                     " of a whole table; cells whose colour lies past them are black",
                       0);
}
