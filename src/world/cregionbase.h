// A region: a named area of the world made of map rectangles, with a type (area or room), rule
// flags, a class icon and a reference point. It is read from and written to its map script
// section, and linked into every sector its rectangles overlap.
#pragma once

#include "foundation/cgoblistrec.h"
#include "foundation/cgstring.h"
#include "foundation/cpointmap.h"
#include "script/cscriptobj.h"
#include "world/cgregion.h"
#include "world/cregionrectsindex.h"
#include "world/crecordtext.h"
#include "world/regiondefs.h"

#include <cstdint>
#include <utility>

class CMapScriptWriter;

// The parts of a region section a key line sets (the header part holds type and name).
enum RP_TYPE
{
    RP_KEPT = CRecordText::PART_KEPT,
    RP_HEADER = CRecordText::PART_HEADER,
    RP_CLASS,
    RP_FLAGS,
    RP_RECT,
    RP_POINT,
    RP_DEFNAME,
    RP_GROUP,
    RP_EXTRA,
    RP_QTY
};

class CRegionBase : public CGObListRec, public CScriptObj, public CGRegion
{
public:
    CRegionBase(uint32_t type, const char* name = nullptr);
    ~CRegionBase() override;

    // The name equals the text, compared without regard to case.
    virtual bool MatchesName(const char* text) const;
    virtual void WriteToScript(CMapScriptWriter& writer) const;

    const char* GetName() const override { return m_sName; }
    // Text that would not read back as written (a line break, "//") is cleaned.
    void SetName(const char* name);
    uint32_t GetType() const { return m_dwType; }
    void SetType(uint32_t type) { m_dwType = type; }
    bool IsRoom() const { return (m_dwType & REGTYPE_ROOM) != 0; }
    uint32_t GetFlags() const { return m_dwFlags; }
    void SetFlags(uint32_t flags) { m_dwFlags = flags; }
    bool IsFlag(uint32_t flag) const { return (m_dwFlags & flag) != 0; }
    const CPointMap& GetPoint() const { return m_pt; }
    void SetPoint(const CPointMap& point) { m_pt = point; }
    int GetClass() const { return m_iClass; }
    void SetClass(int classIcon) { m_iClass = classIcon; }
    int GetLinkedSectorCount() const { return m_iLinkedSectors; }
    // Whether the region is held by the sectors it covers. A region the linking refused (a
    // conflict, no usable rectangle) is not: it is neither drawn nor found by point lookups, but
    // it stays in the document and is saved in its place.
    bool IsLinked() const { return m_iLinkedSectors > 0; }
    // Regions on different map planes never meet; plane 255 is on every plane.
    bool SharesMapPlane(const CRegionBase& other) const;

    // False (nothing changes) when the rectangle is wider than the map, taller than it, or its
    // edges are the wrong way round; otherwise AddRect.
    bool AddRectChecked(const CGRect& rect);

    // Links the region into every sector its rectangles overlap; false for a region without a
    // valid rectangle or when a sector refuses it (logged): the region is then in no sector. A
    // region without a valid point gets the middle of its bounding rectangle first, on its plane.
    bool LinkToWorld() override;
    // A linked region stays known by its rectangles as they are after the change.
    bool AddRect(const CGRect& rect) override;
    void RemoveRect(int index) override;
    // Takes the region out of every sector it was linked into, also those its rectangles have
    // been moved away from since.
    void UnlinkFromWorld();
    // For a model that has emptied every sector at once: there is no link left to undo.
    void ForgetSectorLinks()
    {
        m_iLinkedSectors = 0;
        m_linkedBounds = {};
        m_linkedKey = CRegionRectsIndex::NOT_HELD;
    }

    bool GetKeyValue(const char* key, CGString& value, CScriptObj* source) override;
    bool LoadKey(CScript& script) override;

    // Index of a key in the region's keyword table (whole key, without regard to case), or -1.
    static int FindRegionKey(const char* key);

    // The part of the region a key of its keyword table sets (FindRegionKey's index; RP_EXTRA for
    // -1 and the keys the region only holds).
    static int GetKeywordPart(int index);

    // While one lives on a thread, the regions that take key lines there touch nothing beyond
    // themselves, so that a script's regions can be made on threads beside the loading one: a
    // line that would log or evaluate more than a plain number only marks it (the region is then
    // made again in order), and a GROUP line is left to the loading thread.
    class CReadApart
    {
    public:
        CReadApart();
        ~CReadApart();
        CReadApart(const CReadApart&) = delete;
        CReadApart& operator=(const CReadApart&) = delete;

        // The one of the calling thread, or null.
        static CReadApart* Current();
        void MarkNeedsOrder() { m_needsOrder = true; }
        bool NeedsOrder() const { return m_needsOrder; }
        // A GROUP line is taken: the region's class then is kept for the group it joins.
        void LeaveGroupLine(int classThen)
        {
            m_groupLine = true;
            m_classThen = classThen;
        }
        // Whether the line just taken was a GROUP line, and the class kept with it.
        bool TakeGroupLine(int& classThen)
        {
            classThen = m_classThen;
            return std::exchange(m_groupLine, false);
        }

    private:
        CReadApart* m_previous;
        bool m_needsOrder = false;
        bool m_groupLine = false;
        int m_classThen = 0;
    };

protected:
    // LoadKey of a key already looked up in the keyword table.
    bool LoadRegionKey(int index, CScript& script);
    // Writes a part as it is now: "CLASS", "FLAGS", the "RECT" lines, "P" (or "MAPPLANE").
    virtual void WritePart(int part, CMapScriptWriter& writer) const;
    // The text that tells whether a part changed.
    CGString GetPartValue(int part) const
    {
        CGString value;
        AppendPartValue(part, value);
        return value;
    }
    // Appends that text, so that the texts of all parts can share one string.
    virtual void AppendPartValue(int part, CGString& value) const;
    // The header "[AREA name]" or "[ROOM name]", and "NAME=name" when the name does not read back
    // from a header.
    void WriteHeader(CMapScriptWriter& writer, std::string_view comment = {}) const;

private:
    // Holds the region in the world's index of linked regions under its rectangles as they are now.
    void HoldInLinkedIndex(uint64_t key);
    void SetFlagIf(uint32_t flag, bool set);
    // The argument as a number; "0x" is logged, since the format reads it as 0.
    int ReadNumber(CScript& script);

    // The bounding rectangle when linked (the sectors linked lie in its walk), held as its edges:
    // a script's regions by the ten thousand fit pool slots half as large that way.
    struct CEdges
    {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };
    CGRect GetLinkedBounds() const
    {
        return CGRect(m_linkedBounds.left, m_linkedBounds.top, m_linkedBounds.right, m_linkedBounds.bottom);
    }
    void SetLinkedBounds(const CGRect& rect) { m_linkedBounds = {rect.left, rect.top, rect.right, rect.bottom}; }

    CGString m_sName;
    uint32_t m_dwType;
    uint32_t m_dwFlags = 0;
    CPointMap m_pt; // invalid until read or until the region is linked
    int m_iClass = 0;
    int m_iLinkedSectors = 0;
    CEdges m_linkedBounds;
    uint64_t m_linkedKey = CRegionRectsIndex::NOT_HELD; // its key in the linked regions' index
};
