// A small map script and world script around one town, loaded into the program's world for the
// overlay, hit test and status text tests, with a view over it. Settings are restored afterwards.
//
//   Town  AREA  rect (100,100)-(200,164), point (150,130), class icon 2
//   Inn   ROOM  rect (148,128)-(153,133), inside Town, no icon
//   Far   AREA  rect (200,200)-(210,210), point (230,230) outside its rect, class icon 3
//   Two   AREA  rects (300,100)-(310,110) then (290,120)-(320,130)
//   teleporter "ToCave" from (130,140) to (300,300); moongate "Moonglow" at (140,150);
//   location "Well" at (145,150,10); item "Chest" at (135,140); character "Guard" at (136,140)
#pragma once

#include "render/mapviewstate.h"
#include "support/logcapture.h"
#include "support/tempdir.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <gtest/gtest.h>

class CTeleport;

class OverlayWorldTest : public ::testing::Test
{
protected:
    OverlayWorldTest();
    ~OverlayWorldTest() override;

    // The view at the zoom with its origin at (96, 96), 640 x 480 pixels.
    void SetView(int zoom);

    static CRegionBase* Region(const char* name);
    static CTeleport* Teleport();

    CMapSettings m_savedSettings;
    CTempDir m_dir;
    CLogCapture m_log;
    CMapViewState m_view;
};
