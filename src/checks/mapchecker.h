// Finds what is wrong in the map script the world holds, before the server meets it: regions that
// conflict or cannot be used, teleporters that lead nowhere, in circles or onto cells where
// nothing can stand, moongates and locations off the map or in water, duplicate names; and the
// items and characters of the world script its load dropped (off the map, in a missing container).
// The world is only read. With the client files open, cells are judged by their terrain and statics.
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
    // sector), moongates and locations; last those of the world script.
    std::vector<CProblem> CheckAll();

    // The problems of one record alone and against the others (conflicts, duplicates, chains).
    // CheckAll, or PrepareIndexes after edits, must have built the indexes of names.
    void CheckRegion(const CRegionLabel& region, std::vector<CProblem>& out) const;
    void CheckTeleport(const CTeleport& teleport, std::vector<CProblem>& out) const;
    void CheckMoonGate(const CMoonGate& gate, std::vector<CProblem>& out) const;
    void CheckLocation(const CLocationLabel& location, std::vector<CProblem>& out) const;
    // The lines of teleporter sections the program could not take.
    void CheckRefusedTeleportLines(std::vector<CProblem>& out) const;
    // The moongate lines whose points do not fit their numbers.
    void CheckMoonGateLines(std::vector<CProblem>& out) const;
    // The objects the last world script load dropped, in file order.
    void CheckWorldObjects(std::vector<CProblem>& out) const;
    void PrepareIndexes();

    // An edit's re-check, without the whole map: the records whose problems an edit of `region`
    // (or `teleport`) can change, for the caller to check again with CheckRegion (CheckTeleport).
    // They are the record itself, unless it is being deleted; the regions of its DEFNAME and, for
    // an area, of its group and name, before and after the edit; the regions the linking refused
    // (their conflict names the region they copy); for a teleporter, every teleporter that leads
    // onto its old or new source, and those that lead onto theirs (chains and loops). The indexes
    // of names and destinations follow the edit. Call after a record was made or changed, and
    // with `deleting` while a record about to be deleted is still in the world.
    void AffectedByRegion(const CRegionLabel& region, bool deleting, std::vector<const CRegionLabel*>& out);
    void AffectedByTeleport(const CTeleport& teleport, bool deleting, std::vector<const CTeleport*>& out);

    // Whether a walker can stand at the point: terrain that is neither impassable nor wet near
    // its height, or the top of a surface. True when the client files are not used.
    bool CanStandAt(const CPointMap& point) const;
    // Whether the cell is water (wet terrain, or a wet static on top).
    bool IsWater(const CPointMap& point) const;

    // The bits of a region's FLAGS that name a rule.
    static constexpr uint32_t KNOWN_FLAGS = 0x1FEFF;

private:
    // Calls take(line, its text) for the key lines of the list sections of the name (of the part,
    // or of every part for -1), in file order.
    template <class Take>
    void ForEachListLine(const char* name, int part, Take take) const;
    CProblem Make(ProblemSeverity severity, const char* kind, const CPointMap& where, std::string message,
                  const CRegionLabel& region) const;
    CProblem Make(ProblemSeverity severity, const char* kind, const CPointMap& where, std::string message,
                  const CTeleport& teleport) const;
    uint64_t GetItemFlags(uint16_t id) const;
    uint64_t GetTerrainFlags(uint16_t id) const;
    int GetItemHeight(uint16_t id) const;

    const CWorldModel& m_world;
    bool m_useClientFiles;
    using CRegionList = std::vector<const CRegionLabel*>;
    struct CRegionKeys
    {
        std::string defName; // empty: none
        std::string area;    // empty: a room
    };
    struct CTeleportEnds
    {
        uint32_t source;
        uint32_t dest;
    };
    void IndexRegion(const CRegionLabel& region);
    void IndexTeleport(const CTeleport& teleport);
    void PrepareTeleportIndex();

    // Indexes of names, all lower case: regions by DEFNAME, areas by group and name; the keys
    // each region is held under.
    std::unordered_map<std::string, CRegionList> m_defNames;
    std::unordered_map<std::string, CRegionList> m_areaNames;
    std::unordered_map<const CRegionLabel*, CRegionKeys> m_regionKeys;
    CRegionList m_unlinked; // the regions the linking refused
    // For edits of teleporters, made on the first: teleporters by the cell they lead to, and the
    // cells each is held under.
    bool m_teleportIndexReady = false;
    std::unordered_map<uint32_t, std::vector<const CTeleport*>> m_byDest;
    std::unordered_map<const CTeleport*, CTeleportEnds> m_teleportEnds;
    std::unordered_map<std::string, int> m_gateNames;
    std::unordered_map<std::string, int> m_locationNames;
    mutable std::unordered_map<uint32_t, uint64_t> m_flagCache; // tile flags by id (terrain | 0x10000 for items)
};
