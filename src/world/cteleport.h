// A teleporter: a source cell that sends a walker to a destination. The source is the point base,
// and so the teleporter's key in the teleporter array of the sector holding its source.
#pragma once

#include "foundation/cgstring.h"
#include "foundation/cmemdynamic.h"
#include "foundation/cpointsort.h"
#include "world/crecordpool.h"
#include "world/crecordstore.h"

#include <new>
#include <string_view>

class CTeleport : public CMemDynamic, public CPointSort
{
public:
    // Reads "source=destination=name" (the name may hold further "="); with fewer than two parts
    // logs "Bad CTeleport Def" and both points stay invalid. The line is split in place.
    explicit CTeleport(char* line);
    // A line of the plain form read already (ReadPlainTeleportLine): what CTeleport(line) makes of
    // it, made in a record store (while a map script is read, on any thread). Its room goes with
    // the store: deleting it only ends it.
    static CTeleport* MakeInStore(CRecordStore& store, const CPointMap& source, const CPointMap& dest,
                                  std::string_view name);
    // Source and destination both at the point, no name.
    explicit CTeleport(const CPointMap& point);
    ~CTeleport() override = default;
    CTeleport(const CTeleport&) = delete;
    CTeleport& operator=(const CTeleport&) = delete;
    static void* operator new(size_t size) { return CRecordPool::Allocate(size); }
    static void operator delete(CTeleport* teleport, std::destroying_delete_t);

    // 1 <= x <= 6143, 1 <= y <= 4095 and -126 <= z <= 126; the map plane plays no part.
    static bool IsValidEnd(const CPointBase& point);

    // Links the teleporter into the sector of its source; false (logged) when an end is not valid
    // or the sector already has a teleporter on that cell.
    bool LinkToWorld();
    // Moves a teleporter to a new source cell. When the new cell is refused, the teleporter goes
    // back to its old source, linked as it was, and the answer is false.
    bool SetSource(const CPointMap& point);

    const CPointMap& GetSource() const { return *this; }
    const CPointMap& GetDest() const { return m_ptDst; }
    void SetDest(const CPointMap& point) { m_ptDst = point; }
    const CGString& GetName() const { return m_sName; }
    // Text that would not read back as written (a line break, "//") is cleaned.
    void SetName(const char* name);

    // Where the teleporter was read: its section and line there (-1 for one made by the program).
    // A save writes that line as read while the teleporter holds what it held when read.
    void SetReadPlace(int section, int line);
    int GetReadSection() const { return m_iReadSection; }
    int GetReadLine() const { return m_iReadLine; }
    bool IsAsRead() const;
    // The other holds what this one held when it was read.
    bool WasReadAs(const CTeleport& other) const;

    // Whether the teleporter is the one held in the sector of its source.
    bool IsLinked() const;

private:
    CTeleport(const CPointMap& source, const CPointMap& dest, std::string_view name);

    // Takes the teleporter out of its sector's array without deleting it; false when it was not there.
    bool Detach();

    CGString m_sName;
    CPointMap m_ptDst;
    int m_iReadSection = -1;
    int m_iReadLine = -1;
    // The teleporter as read, for a save. The name read is copied only when the name changes:
    // until then it is the name itself, so that a load does not hold every name twice.
    const CGString& GetReadName() const { return m_bReadNameKept ? m_sReadName : m_sName; }
    CPointMap m_ptReadSource;
    CPointMap m_ptReadDest;
    bool m_bReadNameKept = false;
    bool m_bInStore = false;
    CGString m_sReadName;
};
