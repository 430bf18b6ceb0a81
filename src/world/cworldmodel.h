// The world model: the document's data. A grid of 6144 sectors (96 columns by 64 rows of 64 x 64
// cells) and the lists of what the map script and the world script define. Regions are linked
// into every sector they overlap, teleporters into the sector of their source, world objects into
// the sector of their position, so a question about a point looks at one sector only. All edits
// go through the operations here, which tell the registered observers.
#pragma once

#include "foundation/cgobarray.h"
#include "foundation/cgoblist.h"
#include "foundation/mapconst.h"
#include "script/cscript.h"
#include "world/cdroppedobject.h"
#include "world/cmapscriptpiece.h"
#include "world/cmoongate.h"
#include "world/cregiongrouplist.h"
#include "world/cregionlabel.h"
#include "world/cregionrectsindex.h"
#include "world/cscriptsectionunk.h"
#include "world/cworldobserver.h"
#include "world/cworldsector.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CItem;
class CLocationLabel;
class CScript;
class CWorldScriptPart;

class CWorldModel
{
public:
    CWorldModel();
    ~CWorldModel();
    CWorldModel(const CWorldModel&) = delete;
    CWorldModel& operator=(const CWorldModel&) = delete;

    // Sector 0 to 6143 (index row * 96 + column).
    CWorldSector& GetSector(int index) { return m_Sectors[index]; }
    const CWorldSector& GetSector(int index) const { return m_Sectors[index]; }
    // The sector holding a point; callers pass valid points.
    CWorldSector& GetSectorOf(const CPointBase& point) { return m_Sectors[point.GetSectorIndex()]; }

    // Every region linked into the sectors, by its rectangles (kept by the regions' linking).
    CRegionRectsIndex& GetLinkedRegions() { return m_LinkedRegions; }

    // Point lookups. None for a point off the map.
    CRegionBase* FindRegion(const CPointBase& point, uint32_t typeMask) const;
    CTeleport* FindTeleport(const CPointBase& point) const;
    // The first moongate in read order / location from the list head whose point has the point's
    // x and y (z and map plane are ignored).
    CMoonGate* FindMoonGateAt(const CPointBase& point) const;
    CLocationLabel* FindLocationAt(const CPointBase& point) const;

    // The map script. A load first deletes everything the previous one defined, so a file that
    // cannot be opened leaves an empty map (and answers false). A save writes a new file beside
    // the target and replaces the target only when it was written completely: false, with the old
    // file untouched, when anything failed. A save keeps what was read: every section in the
    // order read (records made since after them), comments, the text before the first section
    // and after "[EOF]"; a record that has not changed is written as its text was read.
    void ClearMapScript();
    bool LoadMapScript(const char* path);
    bool SaveMapScript(const char* path) const;

    // The world script: items and characters, read only. The load answers false when the file
    // cannot be opened or does not end with "[EOF]" (the objects read stay then).
    void ClearWorldObjects();
    bool LoadWorldScript(const char* path);
    // World scripts are never written: false, nothing written.
    bool SaveWorldScript(const char* path) const;
    // What the last world script load did not keep (off the map, in a missing container), in
    // file order; emptied with the objects.
    const std::vector<CDroppedObject>& GetDroppedObjects() const { return m_DroppedObjects; }
    // The threads a large world script is read on, all giving what one gives: 0 (the default)
    // for as many as the machine has, up to 8; 1 reads every script in order on the calling one.
    // A part read on a thread holds at least `minPartBytes` (0: a megabyte), smaller for tests.
    void SetWorldLoadThreads(int threads, int64_t minPartBytes = 0)
    {
        m_iWorldLoadThreads = threads;
        m_lMinPartBytes = minPartBytes;
    }
    // The parts the last world script was read in, 1 when it was read in order.
    int GetWorldLoadParts() const { return m_iWorldLoadParts; }

    // Document operations. Each sets MapChanged when it changed the map and tells the observers.
    // A region from the selection's two corners, "New Room" or "New Area"; null (nothing
    // happens) when the rectangle is empty or the region conflicts with one in place.
    CRegionLabel* CreateNewRegion(uint32_t type, const CPointMap& selStart, const CPointMap& selEnd);
    void DeleteRegion(CRegionLabel* region);
    // A teleporter from the point to itself; null when the point is not valid or is refused.
    CTeleport* CreateNewTeleport(const CPointMap& point);
    void DeleteTeleport(CTeleport* teleport);
    // For editors that changed a region or teleporter through its setters.
    void NotifyRegionChanged(CRegionLabel& region);
    void NotifyTeleportChanged(CTeleport& teleport);
    void NotifyGroupDeleting(CRegionGroup& group);
    void NotifyGroupRenamed(CRegionGroup& group);

    void AddObserver(CWorldObserver* observer, int rank = WOR_OTHER);
    void RemoveObserver(CWorldObserver* observer);

    // Counts for summaries.
    int GetTeleportCount() const;
    int GetItemCount() const;
    int GetCharCount() const;

    CRegionLabel* GetRegionHead() const { return static_cast<CRegionLabel*>(m_RegionList.GetHead()); }
    CRegionLabel* GetRegionTail() const { return static_cast<CRegionLabel*>(m_RegionList.GetTail()); }
    CLocationLabel* GetLocationHead() const;
    // The file line a teleporter was read from (from 1), or -1 for one the program made.
    int GetReadLineNumber(const CTeleport& teleport) const;
    // The moongate and teleporter sections as read, with the lines the program could not take.
    int GetListSectionCount() const { return m_ListSections.GetCount(); }
    const CScriptSectionUnk& GetListSection(int index) const { return *m_ListSections[index]; }

    // Progress of the script being read.
    int64_t m_lFileLength = 0;
    int m_iSectionsRead = 0;

private:
    struct CObserverEntry
    {
        CWorldObserver* observer;
        int rank;
    };

    template <class Call> void Notify(Call call);
    // Opens a script for reading (the reader logs one that cannot be opened) and resets the progress.
    bool OpenScript(CScript& script, const char* path);
    // The records of the map script's pieces read already, made in file order.
    struct CMapScriptReading
    {
        int serial = 0;                       // sections made so far
        int openKind = -1;                    // the last section's kind, whose lines a piece may go on with
        CRecordText* text = nullptr;          // the last section's text
        CRegionLabel* region = nullptr;       // the last section's region, not linked yet
        const char* regionGroup = nullptr;    // the group it was told it is in, if it was (groupRead)
        CLocationLabel* location = nullptr;   // the last section's location
        int openIndex = -1;                   // the last teleporter section's index among the list sections
        CScript keyLine;                      // answers each key line taken
    };
    void TakePiece(CMapScriptPiece& piece, CMapScriptReading& reading);
    void TakeContinuedLines(CMapScriptPiece& piece, CMapScriptReading& reading);
    // Links the region of the last section, when there is one, and lists it.
    void FinishRegion(CMapScriptReading& reading);
    void TakeTeleportLine(CMapScriptPiece& piece, const CMapScriptPiece::CKeyLine& line, int shift,
                          CMapScriptReading& reading);
    // Counts a section read at the position for the progress shown.
    void ReportProgress(CScript& script);
    void ReportProgress(int64_t position);
    // A contained item of the world script and the line of its section.
    struct CContainedItem
    {
        const CItem* item;
        int line;
    };
    // Records the contained items whose container is no object of the script.
    void FindMissingContainers(const std::vector<CContainedItem>& contained);
    // Reads the sections of a world script part. `inOrder`: the part is the whole script, read on
    // this thread, which reports the progress and may work out any value; otherwise the part is
    // one of several read at once, and reading stops when `abandon` is set.
    void ReadWorldSections(CScript& script, CWorldScriptPart& part, bool inOrder,
                           const std::atomic<bool>* abandon);
    // Reads a large mapped world script in parts on several threads; false (nothing done) when
    // the script is read in order instead.
    bool ReadWorldScriptInParts(CScript& script, std::vector<std::unique_ptr<CWorldScriptPart>>& parts);
    // Takes what a part read, as reading it in order would have given it, the parts in file order:
    // the progress and log lines of its sections, its objects into their sectors, and what it
    // dropped. `lineBase`: the lines of the parts before it, counted on.
    void TakeWorldScriptPart(CWorldScriptPart& part, int64_t& lineBase,
                             std::vector<CContainedItem>& contained);

    // Declared first so that they outlive everything that refers to them on destruction.
    std::vector<CObserverEntry> m_Observers;
    std::unique_ptr<CWorldSector[]> m_Sectors;
    CRegionRectsIndex m_LinkedRegions;
    std::vector<CGObListRec*> m_PlacedObjects; // the objects in the sectors' lists, in the order read
    std::vector<CDroppedObject> m_DroppedObjects;
    int m_iWorldLoadThreads = 0;
    int64_t m_lMinPartBytes = 0;
    int m_iWorldLoadParts = 0;

    // The text of the map script around its records, written back in its places.
    CGObArray<CScriptSectionUnk*> m_ListSections; // moongate and teleporter sections, in read order
    CGString m_sPreamble;                         // before the first section
    CGString m_sEndComments;                      // after the last section, before "[EOF]"
    CGString m_sEndHeader;                        // the "[EOF]" line as read, and its comment
    CGString m_sEndComment;
    CGString m_sAfterEnd; // everything after "[EOF]"
    // Deleted records read from the script, for their places should they come back.
    std::vector<std::shared_ptr<CRegionText>> m_RetiredRegionTexts;
    std::vector<std::unique_ptr<CTeleport>> m_RetiredTeleports;
    // The texts of the records read, given back whole when the script is cleared.
    std::vector<std::unique_ptr<CRecordStore>> m_RecordStores;

public:
    CGObList m_ObjContained;                       // contained items while the world script is read
    CRegionGroupList m_GroupList;                  // newest group at the head
    // CRegionLabel, owning, in read order. It also holds the regions the linking refused on load
    // (IsLinked false): they are not drawn or found, but they are kept and saved in place.
    CGObList m_RegionList;
    CGObArray<CMoonGate*> m_MoonGates;             // in read order
    CGObList m_LocationList;                       // CLocationLabel, owning; the last read at the head
    CGObArray<CScriptSectionUnk*> m_OtherSections; // in read order
};

// The world of the program. It lives as long as the process and is never destroyed: at exit the
// system takes back its memory whole, so the regions and objects are not deleted one by one.
extern CWorldModel& g_World;
