/*
 * Builds the status line in the caller's buffer, part by part, through a writer that keeps the
 * running length. The selection and mouse point come first, then the names of what the world holds
 * at m. The early returns are complete results, since the buffer ends in a NUL after each append.
 */
#include "render/statustext.h"

#include "render/hittest.h"
#include "render/mapviewstate.h"
#include "render/pointtext.h"
#include "world/clocationlabel.h"
#include "world/cobjbasetemplate.h"
#include "world/cregionbase.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// Appends formatted parts to a fixed buffer, cutting what does not fit.
class CStatusWriter
{
public:
    explicit CStatusWriter(char* buffer) : m_buffer(buffer) { m_buffer[0] = '\0'; }

    void Append(const char* format, ...)
    {
        if (m_length >= STATUS_TEXT_SIZE - 1)
            return;
        va_list args;
        va_start(args, format);
        int written = std::vsnprintf(m_buffer + m_length, STATUS_TEXT_SIZE - m_length, format, args);
        va_end(args);
        // vsnprintf answers the length the whole part needed, not what fitted. At length 500 a
        // part of 30 stores 11 characters, and the sum 530 is held to 511, the place of the NUL,
        // so later calls return at once.
        if (written > 0)
            m_length = std::min(m_length + written, STATUS_TEXT_SIZE - 1);
    }

private:
    char* m_buffer;
    int m_length = 0;
};

} // namespace

const char* MakeStatusText(char* buffer, const CMapViewState& view, const CWorldModel& world, int px, int py,
                           const CPointMap& m)
{
    CStatusWriter text(buffer);
    char point[POINT_TEXT_SIZE];
    if (view.SelStart.IsValid()) {
        text.Append("Select=%s", GetPointText(view.SelStart, point));
        // Only x and y decide whether the selection is a single point; z is added for a single
        // point alone, and not in sextant form.
        if (view.SelEnd.x != view.SelStart.x || view.SelEnd.y != view.SelStart.y)
            text.Append(" to %s", GetPointText(view.SelEnd, point));
        else if (!g_MapSettings.Sextant)
            text.Append(",%d", view.SelStart.z);
    }
    if (view.MouseMode == MOUSE_IDLE)
        text.Append(" Mouse= %s", GetPointText(m, point));
    // The lookups below need a valid point, as the sector index is derived from it.
    if (!m.IsValid())
        return buffer;

    CRegionBase* region = world.FindRegion(m, REGTYPE_ANY);
    if (region != nullptr)
        text.Append(" in '%s'", region->GetName());
    if (g_MapSettings.ShowRIcons) {
        CRegionHit hit = FindRegionHit(view, world, px, py, m);
        if (hit.region != nullptr && hit.dir == DIR_HERE) {
            // The region's name already stands after "in", so it is repeated only when the point
            // belongs to another region or none was found at m.
            if (hit.region == region)
                text.Append(", Point");
            else
                text.Append(", Point '%s'", hit.region->GetName());
        }
    }
    const CWorldSector& sector = world.GetSector(m.GetSectorIndex());
    if (g_MapSettings.ShowDynItems) {
        if (const CObjBaseTemplate* item = FindObjectAt(sector.m_Items, m))
            text.Append(", Item '%s'", item->GetName());
    }
    if (g_MapSettings.ShowDynChars) {
        if (const CObjBaseTemplate* character = FindObjectAt(sector.m_Chars, m))
            text.Append(", Char '%s'", character->GetName());
    }
    // This one setting covers locations, teleporters and moongates together.
    if (!g_MapSettings.ShowTeleports)
        return buffer;
    if (const CLocationLabel* location = world.FindLocationAt(m))
        text.Append(", Location '%s' (%s)", static_cast<const char*>(location->GetDescription()),
                    location->GetPoint().FormatText());
    if (const CTeleport* teleport = FindTeleportAt(view, world, m))
        text.Append(", Teleport to '%s' (%s)", static_cast<const char*>(teleport->GetName()),
                    teleport->GetDest().FormatText());
    if (const CMoonGate* gate = world.FindMoonGateAt(m))
        text.Append(", MoonGate '%s'", static_cast<const char*>(gate->GetName()));
    return buffer;
}
