// Connects the view controls window to the one map view.
#pragma once

#include "tools/mapviewctltarget.h"

class CViewControlsLink : public CMapViewCtlTarget
{
public:
    CPointMap GetViewMiddle() const override;
    void SetZoom(int zoom) override;
    void SetCenter(const CPointMap& point) override;
    void RepaintMap() override;
};
