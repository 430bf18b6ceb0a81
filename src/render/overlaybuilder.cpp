/*
 * Fills a display list with the map overlays in paint order. Build hands over to BuildArea only
 * when the view has a map image. BuildArea adds the grid, moongates, teleporter link and locations
 * itself, then runs four jobs: one appends the regions to the list, the others gather sector
 * objects into lists of their own. Those lists are appended once the jobs are done, and the
 * selection comes last. The scratch members are reused from call to call, so one builder can serve
 * only one build at a time.
 */
#include "render/overlaybuilder.h"

#include "render/mapviewstate.h"
#include "render/overlayshapes.h"
#include "world/clocationlabel.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

namespace {

// The marker brush of every object.
constexpr DisplayColor MARK = DisplayColor::HighlightText;

void AddObjects(CDisplayList& list, const CMarkPlacer& marks, const std::vector<CPointBase>& objects,
                const CGRect& visible, DIR_TYPE dir)
{
    for (const CPointBase& point : objects) {
        // A sector on screen can reach past the edge of the view, so its objects are tested one by
        // one.
        if (visible.ContainsPoint(point))
            list.AddMark(marks.GetRect(point), MARK, dir);
    }
}

} // namespace

void COverlayBuilder::Build(CDisplayList& list, CMapViewState& view, const CParallelJobs* parallel)
{
    // Emptied before the image test, so that a view without an image does not keep the overlays of
    // an earlier build.
    list.Clear();
    if (!view.MapImage.IsEmpty())
        BuildArea(list, view, parallel);
}

void COverlayBuilder::BuildArea(CDisplayList& list, CMapViewState& view, const CParallelJobs* parallel)
{
    list.Clear();
    if (g_MapSettings.ShowGrid)
        AddGrid(list, view);
    const CRectMap visible = view.GetMapRect();
    if (g_MapSettings.ShowTeleports) {
        for (const CMoonGate* gate : m_world.m_MoonGates) {
            if (visible.ContainsPoint(gate->GetPoint()))
                DrawObjectMark(list, view, gate->GetPoint(), MARK, DIR_NW);
        }
        // Not tested against the view: the line can cross the screen even when both of its ends
        // lie outside.
        AddSelectedTeleport(list, view);
    }
    if (g_MapSettings.ShowRLabel) {
        for (const CLocationLabel* location = m_world.GetLocationHead(); location != nullptr;
             location = location->GetNext()) {
            if (visible.ContainsPoint(location->GetPoint()))
                DrawObjectMark(list, view, location->GetPoint(), MARK, DIR_NE);
        }
    }
    // The regions go straight into the list, the sector objects into parts of their own, joined
    // after them in sector order.
    m_Sectors.clear();
    // GetSectorAt ends the walk with a negative index. The jobs below read m_Sectors at the same
    // time, so it must be complete before they start.
    for (int i = 0, index; (index = visible.GetSectorAt(i)) >= 0; ++i)
        m_Sectors.push_back(index);
    const int sectors = int(m_Sectors.size());
    // Part 0 alone touches the list, m_Regions and m_Visible, while parts 1 to 3 each write their
    // own entry of m_Parts. This split is what lets the jobs run side by side without locks.
    auto job = [&](int part) {
        if (part == 0) {
            if (g_MapSettings.ShowRegions || g_MapSettings.ShowRLabel || g_MapSettings.ShowRIcons) {
                m_Regions.FindOverlapping(visible, m_Sectors, m_Visible);
                for (const CRegionShape* shape : m_Visible)
                    DrawRegion(list, view, shape->rects, m_Regions.GetName(*shape), shape->regionClass,
                               shape->point,
                               view.HitObject == static_cast<const CMemDynamic*>(shape->region));
            }
            return;
        }
        CDisplayList& marks = m_Parts[part - 1];
        // Cleared even if no object layer is shown, because every part is appended afterwards and
        // would bring back the marks of the previous build.
        marks.Clear();
        // Each part ends where the next one starts, so rounding neither skips nor repeats a
        // sector: 10 sectors are split into 0 to 2, 3 to 5 and 6 to 9.
        AddSectorObjects(marks, view, visible, sectors * (part - 1) / OBJECT_PARTS,
                         sectors * part / OBJECT_PARTS);
    };
    if (parallel != nullptr) {
        (*parallel)(OBJECT_PARTS + 1, job);
    } else {
        for (int part = 0; part <= OBJECT_PARTS; ++part)
            job(part);
    }
    for (const CDisplayList& marks : m_Parts)
        list.Append(marks);
    AddSelection(list, view);
}

void COverlayBuilder::AddGrid(CDisplayList& list, const CMapViewState& view)
{
    // Columns 43, 683, 1323 and so on up to 4523; the third is the centre column of the sextant
    // readings, as the fourth row, 1624, is their centre row.
    for (int x = GRID_FIRST_X; x < GRID_END_X; x += GRID_STEP_X) {
        int sx = view.MapToScreenX(x);
        if (0 <= sx && sx <= view.ClientWidth)
            list.AddLine(sx, 0, sx, view.ClientHeight, DisplayColor::White);
    }
    for (int y = GRID_FIRST_Y; y < GRID_END_Y; y += GRID_STEP_Y) {
        int sy = view.MapToScreenY(y);
        if (0 <= sy && sy <= view.ClientHeight)
            list.AddLine(0, sy, view.ClientWidth, sy, DisplayColor::White);
    }
}

void COverlayBuilder::AddSelectedTeleport(CDisplayList& list, const CMapViewState& view)
{
    const CTeleport* teleport = view.SelectedTeleport;
    if (teleport == nullptr)
        return;
    const CPointMap& dest = teleport->GetDest();
    const CPointMap& source = teleport->GetSource();
    DrawObjectMark(list, view, dest, MARK, DIR_NE);
    // From cell middle to cell middle once a cell is 2 pixels or more.
    int half = (g_MapSettings.Zoom / 32) / 2;
    // The offset is 0 at zoom 32, 1 at 64 and 4 at 256.
    list.AddLine(view.MapToScreenX(dest.x) + half, view.MapToScreenY(dest.y) + half,
                 view.MapToScreenX(source.x) + half, view.MapToScreenY(source.y) + half, DisplayColor::White);
}

void COverlayBuilder::AddSectorObjects(CDisplayList& list, const CMapViewState& view, const CGRect& visible,
                                       int first, int end)
{
    if (!g_MapSettings.ShowDynItems && !g_MapSettings.ShowDynChars && !g_MapSettings.ShowTeleports)
        return;
    const CMarkPlacer marks(view);
    for (int i = first; i < end; ++i) {
        const int index = m_Sectors[size_t(i)];
        const CWorldSector& sector = m_world.GetSector(index);
        if (g_MapSettings.ShowDynItems)
            AddObjects(list, marks, m_Objects.GetItems(index), visible, DIR_N);
        if (g_MapSettings.ShowDynChars)
            AddObjects(list, marks, m_Objects.GetChars(index), visible, DIR_W);
        if (g_MapSettings.ShowTeleports) {
            // Not tested against the view: what lies outside is clipped away.
            for (int k = 0; k < sector.m_Teleports.GetCount(); ++k)
                list.AddMark(marks.GetRect(sector.m_Teleports[k]->GetSource()), MARK, DIR_NW);
        }
    }
}

void COverlayBuilder::AddSelection(CDisplayList& list, CMapViewState& view)
{
    CGRect selection(view.SelStart.x - view.Origin.x, view.SelStart.y - view.Origin.y,
                     view.SelEnd.x - view.Origin.x, view.SelEnd.y - view.Origin.y);
    selection.Normalize();
    int zoom = g_MapSettings.Zoom;
    // A cell is zoom / 32 pixels wide. Multiplying before dividing keeps the fraction of uneven
    // zooms: 3 cells at zoom 48 give 4 pixels, not 3. FocusRect is replaced even when it turns out
    // not valid and nothing is drawn.
    view.FocusRect = CGRect(selection.left * zoom / 32, selection.top * zoom / 32, selection.right * zoom / 32,
                            selection.bottom * zoom / 32);
    if (view.FocusRect.IsValid())
        list.AddFocusRect(view.FocusRect);
}
