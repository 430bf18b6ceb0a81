/*
 * Puts a small world under each derived test and takes it away afterwards. The constructor saves
 * the settings, writes two scripts to a temporary directory, loads them into the shared g_World
 * and sets a view; the destructor empties that world and puts the settings back, so nothing
 * reaches the next test.
 */
#include "render/overlayworld.h"

#include "world/cregionlabel.h"

#include <cstring>

OverlayWorldTest::OverlayWorldTest() : m_savedSettings(g_MapSettings)
{
    const char* map = "[AREA Town]\nRECT=100,100,200,164\nP=150,130\nCLASS=2\n"
                      "[ROOM Inn]\nRECT=148,128,153,133\n"
                      "[AREA Far]\nRECT=200,200,210,210\nP=230,230\nCLASS=3\n"
                      "[AREA Two]\nRECT=300,100,310,110\nRECT=290,120,320,130\n"
                      "[TELEPORTERS]\n130,140=300,300=ToCave\n"
                      "[MOONGATES]\n140,150=Moonglow\n"
                      "[LOCATION 1]\nPOINT=145,150,10\nDESCRIPTION=Well\n"
                      "[EOF]\n";
    const char* world = "[WORLDITEM 0eed]\nSERIAL=040000001\nP=135,140\nNAME=Chest\n"
                        "[WORLDCHAR 0190]\nSERIAL=05678\nP=136,140\nNAME=Guard\n"
                        "[EOF]\n";
    // EXPECT lets the constructor go on after a failed load; the check for an empty log also
    // catches a script that loads with a complaint.
    EXPECT_TRUE(g_World.LoadMapScript(m_dir.WriteFile("map.scp", map).c_str()));
    EXPECT_TRUE(g_World.LoadWorldScript(m_dir.WriteFile("world.scp", world).c_str()));
    EXPECT_EQ(m_log.GetCount(), 0) << m_log.GetAllText();
    g_MapSettings.ShowRegions = g_MapSettings.ShowRLabel = g_MapSettings.ShowRIcons = true;
    g_MapSettings.ShowTeleports = g_MapSettings.ShowDynItems = g_MapSettings.ShowDynChars = true;
    g_MapSettings.ShowGrid = false;
    g_MapSettings.Sextant = false;
    SetView(32);
}

OverlayWorldTest::~OverlayWorldTest()
{
    g_World.ClearMapScript();
    g_World.ClearWorldObjects();
    g_MapSettings = m_savedSettings;
}

void OverlayWorldTest::SetView(int zoom)
{
    g_MapSettings.Zoom = zoom;
    m_view.Origin = CPointMap(96, 96, 0, 0);
    m_view.Resize(ViewSizeKind::Restored, 640, 480);
}

CRegionBase* OverlayWorldTest::Region(const char* name)
{
    // Names compare case-sensitively and the first match in list order wins; null means no region
    // has the name.
    for (CRegionLabel* region = g_World.GetRegionHead(); region != nullptr; region = region->GetNext()) {
        if (std::strcmp(region->GetName(), name) == 0)
            return region;
    }
    return nullptr;
}

CTeleport* OverlayWorldTest::Teleport()
{
    return g_World.FindTeleport(CPointMap(130, 140));
}
