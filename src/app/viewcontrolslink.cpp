/*
 * Hands every call on to the map view, which is looked up afresh each time; without a view the
 * setters do nothing and the middle is a default CPointMap.
 */
#include "app/viewcontrolslink.h"

#include "app/vornmapview.h"

CPointMap CViewControlsLink::GetViewMiddle() const
{
    const CVornMapView* view = CVornMapView::Get();
    return view ? view->GetCenter() : CPointMap();
}

void CViewControlsLink::SetZoom(int zoom)
{
    if (CVornMapView* view = CVornMapView::Get())
        view->SetZoom(zoom);
}

void CViewControlsLink::SetCenter(const CPointMap& point)
{
    if (CVornMapView* view = CVornMapView::Get())
        view->SetCenter(point, false);
}

void CViewControlsLink::RepaintMap()
{
    if (CVornMapView* view = CVornMapView::Get())
        view->RefreshView();
}
