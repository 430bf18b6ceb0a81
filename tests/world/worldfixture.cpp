/*
 * Empties the shared world before and after each test, and moves scripts between strings and files
 * in the temporary folder.
 */
#include "world/worldfixture.h"

#include "script/cscript.h"

#include "world/mapsettings.h"

WorldTest::WorldTest()
{
    g_World.ClearMapScript();
    g_World.ClearWorldObjects();
    g_MapSettings.MapChanged = false;
    // Cleared last, so that nothing logged while emptying the world reaches the test.
    m_log.Clear();
}

WorldTest::~WorldTest()
{
    g_World.ClearMapScript();
    g_World.ClearWorldObjects();
    g_MapSettings.MapChanged = false;
}

bool WorldTest::LoadMap(const std::string& text, const std::string& name)
{
    return g_World.LoadMapScript(m_dir.WriteFile(name, text).c_str());
}

bool WorldTest::LoadWorld(const std::string& text, const std::string& name)
{
    return g_World.LoadWorldScript(m_dir.WriteFile(name, text).c_str());
}

std::string WorldTest::SaveMap(const std::string& name)
{
    if (!g_World.SaveMapScript(m_dir.FilePath(name).c_str()))
        return std::string();
    return m_dir.ReadFile(name);
}

void WorldTest::ExpectSavesReachAFixedPoint()
{
    // The first save is the reference, not the script loaded before it, which may be laid out
    // differently. An empty result means that saving failed, so it must not pass as equal.
    std::string first = SaveMap("first.scp");
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(g_World.LoadMapScript(m_dir.FilePath("first.scp").c_str()));
    EXPECT_EQ(SaveMap("second.scp"), first) << "a save of a loaded save is the same file";
}

std::string WorldTest::RegionNames()
{
    std::string names;
    for (CRegionLabel* region = g_World.GetRegionHead(); region != nullptr; region = region->GetNext()) {
        if (!names.empty())
            names += ',';
        names += region->GetName();
    }
    return names;
}
