// talmormap-tool export MAPSCRIPT --format csv|geojson --out FILE [--code-page 1252|1250|852]: loads the map script as the
// program does and writes every region, teleporter, moongate and location for other tools, as CSV
// rows or GeoJSON in map cell coordinates (UTF-8, the script's bytes read in the code page). The
// file is replaced only by a complete export.
#include "checks/mapexport.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "foundation/csavefile.h"
#include "world/cworldmodel.h"

#include <cstring>
#include <string>

int RunExport(int argc, char** argv)
{
    const char* mapPath = nullptr;
    const char* outPath = nullptr;
    const char* formatName = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool isFormat = std::strcmp(arg, "--format") == 0;
        const bool isCodePage = std::strcmp(arg, "--code-page") == 0;
        if (isFormat || isCodePage || std::strcmp(arg, "--out") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return BadArguments("export", std::string(arg) + " needs a value", EXPORT_USAGE);
            const char* value = argv[++i];
            if (isCodePage && !ParseCodePage(value))
                return BadArguments("export", std::string("unknown code page '") + value + "'", EXPORT_USAGE);
            if (!isCodePage)
                (isFormat ? formatName : outPath) = value;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            return BadArguments("export", std::string("unknown option ") + arg, EXPORT_USAGE);
        } else if (mapPath == nullptr && arg[0] != '\0') {
            mapPath = arg;
        } else {
            return BadArguments("export", std::string("unexpected argument '") + arg + "'", EXPORT_USAGE);
        }
    }
    if (mapPath == nullptr)
        return BadArguments("export", "no map script named", EXPORT_USAGE);
    if (formatName == nullptr)
        return BadArguments("export", "--format is needed", EXPORT_USAGE);
    if (outPath == nullptr)
        return BadArguments("export", "--out is needed", EXPORT_USAGE);
    MapExportFormat format;
    if (!ParseMapExportFormat(formatName, format))
        return BadArguments("export", std::string("unknown format '") + formatName + "'", EXPORT_USAGE);
    if (!g_World.LoadMapScript(mapPath))
        return CommandFailure("export", std::string("cannot open the map script '") + mapPath + "'", 1);

    const std::string text = ExportMap(g_World, format);
    CSaveFile file;
    if (!file.Open(outPath) || !file.Write(text.data(), text.size()) || !file.Commit())
        return CommandFailure("export", file.GetError().GetPtr(), 1);
    return 0;
}
