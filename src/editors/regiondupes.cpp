/*
 * Gathers the regions in list order and compares each one that has a valid bounding rectangle with
 * those before it, so a pair is met once. Every match becomes a report line with the point to go
 * to.
 */
#include "editors/regiondupes.h"

#include "foundation/cgstring.h"
#include "foundation/textutil.h"
#include "world/cworldmodel.h"

#include <vector>

namespace {

CPointMap MiddleOf(const CGRect& rect)
{
    // Integer division drops the half: left 10 and right 15 give 12.
    return CPointMap((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 0, 0);
}

void CompareRegions(const CRegionLabel& a, const CRegionLabel& b, CDupeLineList& report)
{
    // The caller's loop includes k itself, so a region also meets itself here.
    if (&a == &b)
        return;
    CGString text;
    if (b.SameRects(a)) {
        if (CompareNoCase(a.GetName(), b.GetName()) == 0)
            text.Format("Dupe '%s' = (%s)", a.GetName(), a.GetPoint().FormatText());
        else
            text.Format("Dupe '%s' with '%s' = (%s)", a.GetName(), b.GetName(), a.GetPoint().FormatText());
        report.push_back(CDupeLine{text.Str(), a.GetPoint()});
        // Stops here, or a full match would be listed again rectangle by rectangle.
        return;
    }
    // Each equal pair gets its own line, with rectangle numbers counted from 0.
    for (int i = 0; i < a.GetRectCount(); ++i) {
        for (int j = 0; j < b.GetRectCount(); ++j) {
            const CGRect& rect = a.GetRect(i);
            if (rect == b.GetRect(j)) {
                text.Format("Dupe '%s' rect %d with '%s' rect %d = (%s)", a.GetName(), i, b.GetName(), j,
                            rect.FormatText());
                report.push_back(CDupeLine{text.Str(), MiddleOf(rect)});
            }
        }
    }
}

} // namespace

CDupeLineList FindRegionDupes(const CWorldModel& world)
{
    std::vector<const CRegionLabel*> regions;
    for (const CRegionLabel* region = world.GetRegionHead(); region != nullptr; region = region->GetNext())
        regions.push_back(region);
    CDupeLineList report;
    for (size_t k = 0; k < regions.size(); ++k) {
        if (!regions[k]->GetRegionRect().IsValid())
            continue;
        for (size_t i = 0; i <= k; ++i)
            CompareRegions(*regions[i], *regions[k], report);
    }
    return report;
}
