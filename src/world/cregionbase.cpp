/*
 * Keeps one map region (a ROOM or AREA record) and moves its data between script lines, live
 * members and the world's sectors. A keyword is looked up once, and its index then drives loading,
 * reading back and the choice of the record part it belongs to, so several keywords can act on one
 * member. LinkToWorld enters the region in the sectors it overlaps and in the world's index of
 * linked regions; changes to the rectangles of a linked region refresh that index, and destruction
 * takes the region out of both. While a CReadApart is alive on a thread, input that would need the
 * expression evaluator or the error log marks that object instead.
 */
#include "world/cregionbase.h"

#include "foundation/crectmap.h"
#include "foundation/direction.h"
#include "foundation/mapconst.h"
#include "foundation/textutil.h"
#include "script/cexpression.h"
#include "script/cscript.h"
#include "world/ckeywordtable.h"
#include "foundation/ceventlog.h"
#include "world/cmapscriptwriter.h"
#include "world/cworldmodel.h"
#include "world/plaintext.h"

#include <cstdio>

namespace {

// The region keywords, sorted for the binary search.
enum RC_TYPE
{
    // The order here must match s_RegionKeys entry by entry, because a position found in that
    // table is used directly as an RC_ value. A new keyword goes into both at the same
    // alphabetical place, a shorter name before one that extends it (MAGIC before MAGICDAMAGE).
    RC_ANNOUNCE,
    RC_ARENA,
    RC_BUILDABLE,
    RC_CLASS,
    RC_COLDCHANCE,
    RC_FLAGS,
    RC_GATE,
    RC_GUARDED,
    RC_MAGIC,
    RC_MAGICDAMAGE,
    RC_MAPPLANE,
    RC_MARK,
    RC_NAME,
    RC_NOBUILD,
    RC_NODECAY,
    RC_NOPVP,
    RC_P,
    RC_RAINCHANCE,
    RC_RECALL,
    RC_RECALLIN,
    RC_RECALLOUT,
    RC_RECT,
    RC_SAFE,
    RC_TYPE,
    RC_UNDERGROUND,
    RC_QTY
};

const char* const s_RegionKeys[RC_QTY] = {
    "ANNOUNCE", "ARENA", "BUILDABLE",   "CLASS",       "COLDCHANCE", "FLAGS",    "GATE",
    "GUARDED",  "MAGIC", "MAGICDAMAGE", "MAPPLANE",    "MARK",       "NAME",     "NOBUILD",
    "NODECAY",  "NOPVP", "P",           "RAINCHANCE",  "RECALL",     "RECALLIN", "RECALLOUT",
    "RECT",     "SAFE",  "TYPE",        "UNDERGROUND",
};

// Keys that set their flag for a value other than 0 (and, where marked, for an empty argument).
struct CFlagKey
{
    uint32_t flag;
    bool setWhenZero; // the key names an allowance: value 0 sets the "NOT allowed" flag
    // A bare key with no argument then sets the flag, as a line of just GUARDED does; for the
    // other flag keys an empty argument goes through ReadNumber.
    bool emptySets;
};

// Returns false and leaves `key` untouched for any index that is not a flag keyword, so callers
// can try this first and go on to their own switch.
bool GetFlagKey(int index, CFlagKey& key)
{
    switch (index) {
    case RC_ANNOUNCE:
        key = {REGFLAG_ANNOUNCE, false, true};
        return true;
    case RC_ARENA:
        key = {REGFLAG_ARENA, false, false};
        return true;
    // BUILDABLE and NOBUILD drive the same bit from opposite sides: BUILDABLE=0 and NOBUILD=1 both
    // set REGFLAG_NOBUILD, and the later line wins.
    case RC_BUILDABLE:
        key = {REGFLAG_NOBUILD, true, false};
        return true;
    case RC_GATE:
        key = {REGFLAG_NOGATE, true, false};
        return true;
    case RC_GUARDED:
        key = {REGFLAG_GUARDED, false, true};
        return true;
    case RC_MAGIC:
        key = {REGFLAG_NOMAGIC, true, false};
        return true;
    case RC_MAGICDAMAGE:
        key = {REGFLAG_NOMAGICDAMAGE, true, false};
        return true;
    case RC_MARK:
    case RC_RECALLIN:
        key = {REGFLAG_NORECALLIN, true, false};
        return true;
    case RC_NOBUILD:
        key = {REGFLAG_NOBUILD, false, false};
        return true;
    case RC_NODECAY:
        key = {REGFLAG_NODECAY, false, false};
        return true;
    case RC_NOPVP:
        key = {REGFLAG_NOPVP, false, false};
        return true;
    case RC_RECALL:
    case RC_RECALLOUT:
        key = {REGFLAG_NORECALLOUT, true, false};
        return true;
    case RC_SAFE:
        key = {REGFLAG_SAFE, false, false};
        return true;
    case RC_UNDERGROUND:
        key = {REGFLAG_UNDERGROUND, false, false};
        return true;
    default:
        return false;
    }
}

int EvalArgs(char* args)
{
    char* cursor = args;
    return g_Exp.GetVal(cursor);
}

// The text of a RECT key holds four numbers, by commas or white space.
bool HasFourNumbers(const char* text)
{
    // Counts words between separators without looking at their characters. A run of separators is
    // one gap, so "1,,2 3,4" counts four.
    int numbers = 0;
    for (const char* scan = text; *scan != '\0';) {
        while (*scan == ',' || CScript::IsSpace(static_cast<unsigned char>(*scan)))
            ++scan;
        // Separators at the end of the text must not count as a further word.
        if (*scan == '\0')
            break;
        ++numbers;
        while (*scan != '\0' && *scan != ',' && !CScript::IsSpace(static_cast<unsigned char>(*scan)))
            ++scan;
    }
    return numbers == 4;
}

} // namespace

CRegionBase::CRegionBase(uint32_t type, const char* name) : m_dwType(type)
{
    if (name != nullptr)
        m_sName = name;
}

CRegionBase::~CRegionBase()
{
    // The sectors and the linked index hold plain pointers to the region, so they must let go of
    // it before its members are gone.
    UnlinkFromWorld();
}

int CRegionBase::FindRegionKey(const char* key)
{
    // Built on the first call and shared by every region afterwards.
    static const CKeywordTable s_table(s_RegionKeys, RC_QTY);
    return s_table.Find(key);
}

void CRegionBase::SetName(const char* name)
{
    m_sName = CMapScriptWriter::CleanText(name ? name : "");
}

// Keywords that change the same member must give the same part, since a save compares and rewrites
// whole parts. GUARDED, NOPVP and FLAGS all alter m_dwFlags and give RP_FLAGS; P and MAPPLANE both
// alter m_pt and give RP_POINT.
int CRegionBase::GetKeywordPart(int index)
{
    CFlagKey flagKey;
    if (GetFlagKey(index, flagKey))
        return RP_FLAGS;
    switch (index) {
    case RC_CLASS:
        return RP_CLASS;
    case RC_FLAGS:
        return RP_FLAGS;
    case RC_MAPPLANE:
    case RC_P:
        return RP_POINT;
    case RC_NAME:
        return RP_HEADER;
    case RC_RECT:
        return RP_RECT;
    default:
        return RP_EXTRA;
    }
}

namespace {

// Null means the thread reads in the ordinary way, with the evaluator and the log at hand.
thread_local CRegionBase::CReadApart* t_readApart = nullptr;

} // namespace

// Objects nest like a stack: each remembers the one before it and its destructor puts that back.
// They must therefore end in reverse order, on the thread that made them.
CRegionBase::CReadApart::CReadApart() : m_previous(t_readApart)
{
    t_readApart = this;
}

CRegionBase::CReadApart::~CReadApart()
{
    t_readApart = m_previous;
}

CRegionBase::CReadApart* CRegionBase::CReadApart::Current()
{
    return t_readApart;
}

int CRegionBase::ReadNumber(CScript& script)
{
    char* args = script.GetArgs();
    const char* digits = args;
    if (*digits == '-')
        ++digits;
    if (CReadApart* apart = CReadApart::Current()) {
        // A plain number reads as an expression of it does, without the expression's state; a
        // text beginning "0x" is none.
        char* cursor = SkipWhiteSpace(args);
        int value = 0;
        // No error is raised here: the caller still stores the value and carries on, and the mark
        // is the only sign that the text was not a plain number.
        if (!CExpression::ReadWholeNumber(cursor, value))
            apart->MarkNeedsOrder();
        return value;
    }
    // Only a report; the text is still evaluated below. For "0x1F" the message suggests "01F".
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        g_pLog->LogError("Region '%s' %s=%s reads as 0: hexadecimal is written with a leading zero (0%s)\n",
                         m_sName.GetPtr(), script.GetKey(), args, digits + 2);
    return EvalArgs(args);
}

bool CRegionBase::MatchesName(const char* text) const
{
    return text != nullptr && CompareNoCase(m_sName, text) == 0;
}

void CRegionBase::SetFlagIf(uint32_t flag, bool set)
{
    if (set)
        m_dwFlags |= flag;
    else
        m_dwFlags &= ~flag;
}

bool CRegionBase::AddRectChecked(const CGRect& rect)
{
    // Widened before subtracting, as edges read from a script can be anything: 2000000000 less
    // -2000000000 is 4000000000, which overflows a 32-bit int.
    int64_t width = static_cast<int64_t>(rect.right) - rect.left;
    int64_t height = static_cast<int64_t>(rect.bottom) - rect.top;
    // Edges in reverse order give a negative size and are refused; a size of zero passes here and
    // is left to AddRect.
    if (width < 0 || width > MAP_SIZE_X || height < 0 || height > MAP_SIZE_Y)
        return false;
    return AddRect(rect);
}

// Returns false when the rectangles give no valid bounds or a sector refuses the region. It can be
// called again for a region already linked, for instance after its rectangles changed.
bool CRegionBase::LinkToWorld()
{
    const CGRect& bounds = GetRegionRect();
    if (!bounds.IsValid())
        return false;
    if (!m_pt.IsValid()) {
        // The assignment below replaces the whole point, so the plane is put aside and restored.
        uint8_t plane = m_pt.map;
        m_pt = bounds.GetCorner(DIR_HERE);
        m_pt.map = plane;
    }
    bool wasLinked = IsLinked();
    // A region in no sector, with no twin linked anywhere, only needs its place in each sector.
    CRegionRectsIndex& linked = g_World.GetLinkedRegions();
    uint64_t key = CRegionRectsIndex::KeyOf(*this);
    // With no twin to clash with, PlaceRegion is used and has no result to check; otherwise each
    // sector may refuse through LinkRegion.
    bool placeOnly = !wasLinked && linked.FindTwin(*this, key) == nullptr;
    // The area grows to cover earlier links as well as the present ones: linked at x 0 to 100 and
    // now lying at 200 to 300, it spans 0 to 300. UnlinkFromWorld walks this area, so it must be
    // stored before the loop, where a refusal may call it.
    CGRect linkedBounds = GetLinkedBounds();
    if (!linkedBounds.IsValid())
        linkedBounds = bounds;
    else
        linkedBounds.UnionWith(bounds);
    SetLinkedBounds(linkedBounds);
    for (int i = 0;; ++i) {
        int index = bounds.GetSectorAt(i);
        if (index < 0)
            break;
        CWorldSector& sector = g_World.GetSector(index);
        // The bounds enclose all rectangles together, so two that lie far apart can have sectors
        // between them that neither touches.
        if (!OverlapsRect(sector.GetRect()))
            continue;
        if (placeOnly) {
            sector.PlaceRegion(this);
        } else if (!sector.LinkRegion(this)) {
            // A region refused on its first linking is left in no sector.
            if (!wasLinked)
                UnlinkFromWorld();
            // A region that was linked before keeps its sectors and its old index entry when a
            // sector refuses it.
            return false;
        }
        // Counted sector by sector, so that a refusal halfway leaves UnlinkFromWorld the number of
        // links to undo.
        ++m_iLinkedSectors;
    }
    // Reached even when no sector overlapped, so a region can be in the index while its sector
    // count is 0.
    HoldInLinkedIndex(key);
    return true;
}

void CRegionBase::HoldInLinkedIndex(uint64_t key)
{
    CRegionRectsIndex& linked = g_World.GetLinkedRegions();
    // The old entry is filed under the old key, so it must be removed before m_linkedKey is
    // overwritten.
    if (m_linkedKey != CRegionRectsIndex::NOT_HELD)
        linked.Remove(this, m_linkedKey);
    m_linkedKey = key;
    linked.Add(this, key);
}

bool CRegionBase::AddRect(const CGRect& rect)
{
    bool added = CGRegion::AddRect(rect);
    // The key is computed from the region, so it is taken again after the rectangles change. The
    // sectors are not visited here; LinkToWorld does that.
    if (IsLinked())
        HoldInLinkedIndex(CRegionRectsIndex::KeyOf(*this));
    return added;
}

void CRegionBase::RemoveRect(int index)
{
    CGRegion::RemoveRect(index);
    if (IsLinked())
        HoldInLinkedIndex(CRegionRectsIndex::KeyOf(*this));
}

bool CRegionBase::SharesMapPlane(const CRegionBase& other) const
{
    uint8_t plane = m_pt.map;
    uint8_t otherPlane = other.m_pt.map;
    // Plane 255 matches every plane: 255 and 3 share, 0 and 1 do not.
    return plane == otherPlane || plane == 255 || otherPlane == 255;
}

void CRegionBase::UnlinkFromWorld()
{
    // Out of the index first: a region may be held there while in no sector (one whose rectangles
    // lie in none), and a deleted region must leave no pointer behind.
    if (m_linkedKey != CRegionRectsIndex::NOT_HELD)
        g_World.GetLinkedRegions().Remove(this, m_linkedKey);
    m_linkedKey = CRegionRectsIndex::NOT_HELD;
    // The sectors of the rectangles as they were linked, not as an editor may have moved them since.
    CGRect linkedBounds = GetLinkedBounds();
    if (m_iLinkedSectors == 0 || !linkedBounds.IsValid())
        return;
    for (int i = 0; m_iLinkedSectors > 0; ++i) {
        int index = linkedBounds.GetSectorAt(i);
        if (index < 0)
            break;
        // Sectors that LinkToWorld skipped lie in this area too; only those that really held the
        // region lower the count, and the walk ends once it reaches 0.
        if (g_World.GetSector(index).UnlinkRegion(this))
            --m_iLinkedSectors;
    }
    m_linkedBounds = {};
}

bool CRegionBase::GetKeyValue(const char* key, CGString& value, CScriptObj* source)
{
    int index = FindRegionKey(key);
    CFlagKey flagKey;
    if (GetFlagKey(index, flagKey)) {
        bool set = IsFlag(flagKey.flag);
        // Allowance keys read inverted: BUILDABLE gives 1 while REGFLAG_NOBUILD is clear.
        value.Format("%d", flagKey.setWhenZero ? !set : set);
        return true;
    }
    switch (index) {
    case RC_CLASS:
        value.Format("%d", m_iClass);
        return true;
    case RC_FLAGS:
        // The leading zero marks hexadecimal in scripts, so flags of 26 read "01a", which FLAGS
        // can load again.
        value.Format("0%x", m_dwFlags);
        return true;
    case RC_MAPPLANE:
        value.Format("%d", m_pt.map);
        return true;
    case RC_NAME:
        value = m_sName;
        return true;
    case RC_P:
        value = m_pt.FormatText();
        return true;
    case RC_TYPE:
        value.Format("0%x", m_dwType);
        return true;
    case RC_COLDCHANCE:
    case RC_RAINCHANCE:
    case RC_RECT:
        return false;
    default:
        return CScriptObj::GetKeyValue(key, value, source);
    }
}

bool CRegionBase::LoadKey(CScript& script)
{
    return LoadRegionKey(FindRegionKey(script.GetKey()), script);
}

bool CRegionBase::LoadRegionKey(int index, CScript& script)
{
    char* args = script.GetArgs();
    CFlagKey flagKey;
    if (GetFlagKey(index, flagKey)) {
        bool set;
        // Below, the test for zero is compared with setWhenZero: BUILDABLE=0 gives true == true
        // and sets its flag, GUARDED=1 gives false == false and sets its flag, GUARDED=0 clears
        // it.
        if (flagKey.emptySets && *args == '\0')
            set = true;
        else
            set = (ReadNumber(script) == 0) == flagKey.setWhenZero;
        SetFlagIf(flagKey.flag, set);
        return true;
    }
    switch (index) {
    case RC_CLASS:
        m_iClass = ReadNumber(script);
        return true;
    case RC_FLAGS:
        // The REGFLAG_KEPT bits stay as the region has them, whatever the line says; all other
        // bits are replaced.
        m_dwFlags = (static_cast<uint32_t>(ReadNumber(script)) & ~REGFLAG_KEPT) | (m_dwFlags & REGFLAG_KEPT);
        return true;
    case RC_MAPPLANE:
        // Cut to one byte, so -1 becomes 255, the plane that SharesMapPlane matches with every
        // other.
        m_pt.map = static_cast<uint8_t>(ReadNumber(script));
        return true;
    case RC_NAME:
        // Stored as read, where SetName passes its text through CleanText.
        m_sName = args;
        return true;
    case RC_P: {
        // A point that does not read leaves the region without one, on the plane it had.
        uint8_t plane = m_pt.map;
        ParsePointText(m_pt, args);
        if (!m_pt.IsValid())
            m_pt = CPointMap(-1, -1, 0, plane);
        return true;
    }
    case RC_RECT: {
        // A rectangle the region cannot take is reported; its line is kept as it was read.
        CReadApart* apart = CReadApart::Current();
        // Tested before parsing, so that a wrong count and a rectangle that is refused get
        // different messages.
        if (!HasFourNumbers(args)) {
            if (apart != nullptr) {
                apart->MarkNeedsOrder();
                return false;
            }
            g_pLog->LogError("Bad rect! '%s' RECT=%s is not four numbers\n", m_sName.GetPtr(), args);
            return false;
        }
        // The parse leaves the text as it is, for the message.
        CRectMap rect;
        ParseRectText(rect, args);
        if (AddRectChecked(rect))
            return true;
        if (apart != nullptr) {
            apart->MarkNeedsOrder();
            return false;
        }
        g_pLog->LogError("Bad rect! '%s' RECT=%s lies outside the map\n", m_sName.GetPtr(), args);
        return false;
    }
    // These are refused here rather than handed to CScriptObj; TYPE can be read through
    // GetKeyValue but not loaded.
    case RC_COLDCHANCE:
    case RC_RAINCHANCE:
    case RC_TYPE:
        return false;
    default:
        return CScriptObj::LoadKey(script);
    }
}

void CRegionBase::WriteHeader(CMapScriptWriter& writer, std::string_view comment) const
{
    CGString headerName = CMapScriptWriter::CleanName(m_sName.View());
    writer.WriteHeaderLine(IsRoom() ? "ROOM" : "AREA", headerName.View(), comment);
    // When cleaning altered the name for the header, a NAME line carries the full one, and loading
    // it replaces the name again.
    if (headerName != m_sName)
        writer.WriteKeyLine("NAME", m_sName.View());
}

// Writes the region from its members alone, with no text kept from reading. Keys of the RP_EXTRA
// part are not among the parts written.
void CRegionBase::WriteToScript(CMapScriptWriter& writer) const
{
    writer.WriteRaw("\n");
    WriteHeader(writer);
    for (int part : {RP_CLASS, RP_FLAGS, RP_RECT, RP_POINT})
        WritePart(part, writer);
}

// A part at its default writes nothing: class 0, no flags, no rectangles, or no valid point on
// plane 0.
void CRegionBase::WritePart(int part, CMapScriptWriter& writer) const
{
    switch (part) {
    case RP_CLASS:
        if (m_iClass != 0)
            writer.WriteKeyInt("CLASS", m_iClass);
        break;
    case RP_FLAGS:
        if (m_dwFlags != 0)
            writer.WriteKeyHex("FLAGS", m_dwFlags);
        break;
    case RP_RECT:
        for (int i = 0; i < GetRectCount(); ++i)
            writer.WriteKeyRect("RECT", GetRect(i));
        break;
    case RP_POINT:
        // A valid point is written with P; without one, a plane other than 0 still needs its own
        // MAPPLANE line to survive the save.
        if (m_pt.IsValid())
            writer.WriteKeyPoint("P", m_pt);
        else if (m_pt.map != 0)
            writer.WriteKeyInt("MAPPLANE", m_pt.map);
        break;
    default:
        break;
    }
}

namespace {

// The bytes of a value, for a text that only tells whether a part changed.
template <class Value> void AppendBytes(CGString& text, const Value& value)
{
    // Takes the value's memory as it lies, so it suits types without padding, whose stray bytes
    // could make equal values differ. The result is for comparing in memory, not for storing.
    text.Append(reinterpret_cast<const char*>(&value), static_cast<int>(sizeof value));
}

} // namespace

void CRegionBase::AppendPartValue(int part, CGString& value) const
{
    // Raw bytes rather than formatted text: a save asks for every part of every region.
    switch (part) {
    case RP_HEADER:
        // The letter makes a room and an area of the same name differ, since their header lines
        // do.
        value += IsRoom() ? 'R' : 'A';
        value += m_sName;
        break;
    case RP_CLASS:
        AppendBytes(value, m_iClass);
        break;
    case RP_FLAGS:
        AppendBytes(value, m_dwFlags);
        break;
    case RP_RECT:
        // A value's pieces in one append each: a save asks for every part of every region.
        for (int i = 0; i < GetRectCount(); ++i) {
            const CGRect& rect = GetRect(i);
            // Sixteen bytes for each rectangle in list order, so adding, removing, moving or
            // reordering rectangles all change the value.
            const int32_t edges[] = {rect.left, rect.top, rect.right, rect.bottom};
            AppendBytes(value, edges);
        }
        break;
    case RP_POINT: {
        // The plane is widened to the type of the coordinates, which gives eight bytes with no gap
        // between them.
        const int16_t coordinates[] = {m_pt.x, m_pt.y, m_pt.z, m_pt.map};
        AppendBytes(value, coordinates);
        break;
    }
    default:
        break;
    }
}
