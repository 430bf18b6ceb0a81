// The commands that switch a setting on and off: the twelve Show toggles, "Sextant Readings" and
// "Talmor Client Link". One table serves the view's toggles and the frame's check marks.
#pragma once

#include "app/commandids.h"
#include "world/mapsettings.h"

struct CSettingCommand
{
    int id;
    bool CMapSettings::*flag;
    bool viewToggle; // the view takes the command before any other routing
};

inline constexpr CSettingCommand kSettingCommands[] = {
    {Cmd::ShowTerrain, &CMapSettings::ShowMap, true},
    {Cmd::ShowStatics, &CMapSettings::ShowStatics, true},
    {Cmd::ShowStaticBlocks, &CMapSettings::ShowStaticBlocks, true},
    {Cmd::ShowGrid, &CMapSettings::ShowGrid, true},
    {Cmd::ShowColors, &CMapSettings::ShowColor, true},
    {Cmd::ShowRegionLabels, &CMapSettings::ShowRLabel, true},
    {Cmd::ShowRegionIcons, &CMapSettings::ShowRIcons, true},
    {Cmd::ShowRegions, &CMapSettings::ShowRegions, true},
    {Cmd::ShowCharacters, &CMapSettings::ShowDynChars, true},
    {Cmd::ShowDynamicItems, &CMapSettings::ShowDynItems, true},
    {Cmd::ShowTeleports, &CMapSettings::ShowTeleports, true},
    {Cmd::ShowVerDataChanges, &CMapSettings::ShowVerData, true},
    {Cmd::SextantReadings, &CMapSettings::Sextant, true},
    {Cmd::ClientLink, &CMapSettings::ClientLink, false},
};

// The table's entry for a command, or null.
inline const CSettingCommand* FindSettingCommand(int id)
{
    for (const CSettingCommand& command : kSettingCommands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}
