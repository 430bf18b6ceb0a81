// Finds what is wrong in the map script the world holds, before the server meets it: regions that
// conflict or cannot be used, teleporters that lead nowhere, in circles or onto cells where
// nothing can stand, moongates and locations off the map or in water, duplicate names. The world
// is only read. With the client files open, cells are judged by their terrain and statics.
#pragma once

#include "checks/problem.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CLocationLabel;
class CMoonGate;
class CRegionLabel;
class CTeleport;
class CWorldModel;

class CMapChecker
{
public:
    // `useClientFiles`: the client's map, statics and tile data are open and may be read.
    explicit CMapChecker(const CWorldModel& world, bool useClientFiles = false);

    // Every problem of the map script, regions first (in list order), then teleporters (by
    // sector), moongates and locations.
    std::vector<CProblem> CheckAll();

    // The problems of one record alone and against the others (conflicts, duplicates, chains).
    // CheckAll, or PrepareIndexes after edits, must have built the indexes of names.
    void CheckRegion(const CRegionLabel& region, std::vector<CProblem>& out) const;
    void CheckTeleport(const CTeleport& teleport, std::vector<CProblem>& out) const;
    void CheckMoonGate(const CMoonGate& gate, std::vector<CProblem>& out) const;
    void CheckLocation(const CLocationLabel& location, std::vector<CProblem>& out) const;
    // The lines of teleporter sections the program could not take.
    void CheckRefusedTeleportLines(std::vector<CProblem>& out) const;
    void PrepareIndexes();

    // Whether a walker can stand at the point: terrain that is neither impassable nor wet near
    // its height, or the top of a surface. True when the client files are not used.
    bool CanStandAt(const CPointMap& point) const;
    // Whether the cell is water (wet terrain, or a wet static on top).
    bool IsWater(const CPointMap& point) const;

    // The bits of a region's FLAGS that name a rule.
    static constexpr uint32_t KNOWN_FLAGS = 0x1FEFF;

private:
    CProblem Make(ProblemSeverity severity, const char* kind, const CPointMap& where, std::string message,
                  const CRegionLabel& region) const;
    CProblem Make(ProblemSeverity severity, const char* kind, const CPointMap& where, std::string message,
                  const CTeleport& teleport) const;
    uint64_t GetItemFlags(uint16_t id) const;
    uint64_t GetTerrainFlags(uint16_t id) const;
    int GetItemHeight(uint16_t id) const;

    const CWorldModel& m_world;
    bool m_useClientFiles;
    // Indexes of names, all lower case: regions by DEFNAME, areas by group and name.
    std::unordered_map<std::string, int> m_defNames;
    std::unordered_map<std::string, int> m_areaNames;
    std::unordered_map<std::string, int> m_gateNames;
    std::unordered_map<std::string, int> m_locationNames;
    mutable std::unordered_map<uint32_t, uint64_t> m_flagCache; // tile flags by id (terrain | 0x10000 for items)
};
