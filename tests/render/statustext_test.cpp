/*
 * Compares the whole line built by MakeStatusText with expected texts, over the world and view
 * that OverlayWorldTest loads. Each table case sets the view and the global settings first, then
 * turns its map point into a mouse pixel and passes both. A second test checks where an overlong
 * line is cut.
 */
#include "render/overlayworld.h"
#include "render/statustext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using StatusTextTest = OverlayWorldTest;

TEST_F(StatusTextTest, SelectionMousePointAndWhatLiesThere)
{
    // A default point stands for no selection: the cases that use it expect no Select= part.
    const CPointMap none;
    struct Case
    {
        const char* what;
        int zoom;
        CPointMap selStart, selEnd;
        int mouseMode;
        CPointMap m;
        bool sextant, items, teleports, icons, selectTeleport;
        const char* expected;
    };
    // The Point part follows the icon on screen rather than the cell. At zoom 32 the mouse at
    // 143,123 names Town's point although that lies at 150,130, seven cells further on both axes,
    // while 150,130 itself adds nothing. At zoom 256 that cell does name it, next to 'Inn', the
    // region found there.
    const Case cases[] = {
        {"one-point selection with its height", 32, {100, 200, 5}, {100, 200, 5}, MOUSE_IDLE, {101, 200}, false,
         true, true, true, false, "Select=100,200,5 Mouse= 101,200"},
        {"sextant readings leave the height out", 32, {100, 200, 5}, {100, 200, 5}, MOUSE_IDLE, {101, 200}, true,
         true, true, true, false,
         "Select=125\xB0"
         "9'N 85\xB0"
         "59'W Mouse= 125\xB0"
         "9'N 85\xB0"
         "55'W"},
        {"during a drag the mouse part is left out", 32, {100, 200}, {150, 230}, 4, {150, 230}, false, true, true,
         true, false, "Select=100,200 to 150,230"},
        {"an invalid mouse point ends the text", 32, none, none, MOUSE_IDLE, {-1, -1}, false, true, true, true,
         false, " Mouse= -1,-1"},
        {"region", 32, none, none, MOUSE_IDLE, {120, 110}, false, true, true, true, false,
         " Mouse= 120,110 in 'Town'"},
        {"the region's own point", 32, none, none, MOUSE_IDLE, {143, 123}, false, true, true, true, false,
         " Mouse= 143,123 in 'Town', Point"},
        {"the point with icons off", 32, none, none, MOUSE_IDLE, {143, 123}, false, true, true, false, false,
         " Mouse= 143,123 in 'Town'"},
        {"another region's point", 256, none, none, MOUSE_IDLE, {150, 130}, false, true, true, true, false,
         " Mouse= 150,130 in 'Inn', Point 'Town'"},
        {"an edge adds nothing", 32, none, none, MOUSE_IDLE, {150, 130}, false, true, true, true, false,
         " Mouse= 150,130 in 'Inn'"},
        {"item", 32, none, none, MOUSE_IDLE, {135, 140}, false, true, true, true, false,
         " Mouse= 135,140 in 'Town', Item 'Chest'"},
        {"item with items off", 32, none, none, MOUSE_IDLE, {135, 140}, false, false, true, true, false,
         " Mouse= 135,140 in 'Town'"},
        {"character", 32, none, none, MOUSE_IDLE, {136, 140}, false, true, true, true, false,
         " Mouse= 136,140 in 'Town', Char 'Guard'"},
        {"teleporter", 32, none, none, MOUSE_IDLE, {130, 140}, false, true, true, true, false,
         " Mouse= 130,140 in 'Town', Teleport to 'ToCave' (300,300)"},
        {"teleporter with teleports off", 32, none, none, MOUSE_IDLE, {130, 140}, false, true, false, true, false,
         " Mouse= 130,140 in 'Town'"},
        {"the selected teleporter's destination", 32, none, none, MOUSE_IDLE, {300, 300}, false, true, true, true,
         true, " Mouse= 300,300, Teleport to 'ToCave' (300,300)"},
        {"a destination of no selected teleporter", 32, none, none, MOUSE_IDLE, {300, 300}, false, true, true,
         true, false, " Mouse= 300,300"},
        {"location with its height", 32, none, none, MOUSE_IDLE, {145, 150}, false, true, true, true, false,
         " Mouse= 145,150 in 'Town', Location 'Well' (145,150,10)"},
        {"location with teleports off", 32, none, none, MOUSE_IDLE, {145, 150}, false, true, false, true, false,
         " Mouse= 145,150 in 'Town'"},
        {"moongate", 32, none, none, MOUSE_IDLE, {140, 150}, false, true, true, true, false,
         " Mouse= 140,150 in 'Town', MoonGate 'Moonglow'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The zoom has to be in place before the map point is converted to a pixel below, as the
        // same cell falls on another pixel at another zoom.
        SetView(c.zoom);
        m_view.SelStart = c.selStart;
        m_view.SelEnd = c.selEnd;
        m_view.MouseMode = c.mouseMode;
        // With the teleporter selected, its destination 300,300 reads like the teleporter itself;
        // unselected, the same cell shows only its coordinates.
        m_view.SelectedTeleport = c.selectTeleport ? Teleport() : nullptr;
        g_MapSettings.Sextant = c.sextant;
        // One flag serves items and characters. Each case sets all of these switches, so nothing
        // carries over from the case before.
        g_MapSettings.ShowDynItems = g_MapSettings.ShowDynChars = c.items;
        g_MapSettings.ShowTeleports = c.teleports;
        g_MapSettings.ShowRIcons = c.icons;
        char buffer[STATUS_TEXT_SIZE];
        // The mouse pixel is the one of the cell's top-left corner.
        const char* text = MakeStatusText(buffer, m_view, g_World, m_view.MapToScreenX(c.m.x),
                                          m_view.MapToScreenY(c.m.y), c.m);
        EXPECT_EQ(text, buffer);
        EXPECT_EQ(std::string(text), c.expected);
    }
}

TEST_F(StatusTextTest, ALongTextIsCutTo511Characters)
{
    // The part before the name, " Mouse= 10,10 in '", takes 18 characters, so 493 of the 600
    // letters fit into 511 and the closing quote is lost.
    std::string name(600, 'n');
    ASSERT_TRUE(g_World.LoadMapScript(
        m_dir.WriteFile("long.scp", "[AREA " + name + "]\nRECT=0,0,50,50\n[EOF]\n").c_str()));
    char buffer[STATUS_TEXT_SIZE + 8];
    // copy adds no terminator, so the whole buffer holds X, including 8 guard bytes behind the
    // size that MakeStatusText may use.
    std::string(sizeof buffer, 'X').copy(buffer, sizeof buffer);
    MakeStatusText(buffer, m_view, g_World, 0, 0, CPointMap(10, 10));
    std::string text(buffer);
    ASSERT_EQ(text.size(), 511u);
    EXPECT_EQ(text.substr(0, 20), " Mouse= 10,10 in 'nn");
    EXPECT_EQ(buffer[STATUS_TEXT_SIZE], 'X') << "nothing is written past the 512 bytes";
}

} // namespace
