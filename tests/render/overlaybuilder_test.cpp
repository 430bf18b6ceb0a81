/*
 * Checks the list of drawing items that a builder makes from the world and a view: which objects
 * get an item, in what order and at which pixels. The fixture keeps one builder and one list, so a
 * test changes the world, the view or g_MapSettings, builds again and searches the new items.
 * Position in the list is paint order. A region changed in place has to be announced with
 * NotifyRegionChanged before the next build. Later tests compare the result with plain walks over
 * the world's lists, and a build on several threads with one on a single thread.
 */
#include "render/overlaybuilder.h"
#include "render/overlayshapes.h"
#include "render/overlayworld.h"
#include "world/cobjbasetemplate.h"
#include "world/cregionlabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

class OverlayBuilderTest : public OverlayWorldTest
{
protected:
    // The same builder and list serve each call, so nothing of an earlier build may show. Build
    // also writes to the view: it stores the drawn selection in FocusRect.
    const CDisplayList& Build()
    {
        m_builder.Build(m_list, m_view);
        return m_list;
    }
    // Index of the first item of the kind with the rectangle, or -1.
    int Find(DisplayItemKind kind, const CGRect& rect) const
    {
        const auto& items = m_list.GetItems();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].kind == kind && items[i].GetRect() == rect)
                return int(i);
        }
        return -1;
    }
    // Index of the mark of a cell at the current zoom, or -1.
    int FindMark(int x, int y) const { return Find(DisplayItemKind::Mark, MarkRect(x, y)); }
    // Both corners are converted on their own, and the far one lies a pixel past the start of the
    // next cell. At zoom 32, cell 135 seen from column 96 runs from 39 to 40 + 1 = 41. A fixed
    // width would not do: at zoom 48, cell 135 starts at 58, cell 136 at 60 and cell 137 at 61.
    CGRect MarkRect(int x, int y) const
    {
        return CGRect(m_view.MapToScreenX(x), m_view.MapToScreenY(y), m_view.MapToScreenX(x + 1) + 1,
                      m_view.MapToScreenY(y + 1) + 1);
    }
    int Count(DisplayItemKind kind) const
    {
        return int(std::count_if(m_list.GetItems().begin(), m_list.GetItems().end(),
                                 [kind](const CDisplayItem& item) { return item.kind == kind; }));
    }
    const CDisplayItem* FindText(const char* text) const
    {
        // The pointer returned leads into the list's own items, so a test has to look the text up
        // again after the next Build.
        for (const CDisplayItem& item : m_list.GetItems()) {
            if (item.kind == DisplayItemKind::Text && m_list.GetText(item) == text)
                return &item;
        }
        return nullptr;
    }

    COverlayBuilder m_builder{g_World};
    CDisplayList m_list;
};

TEST_F(OverlayBuilderTest, LayersComeInPaintOrder)
{
    g_MapSettings.ShowGrid = true;
    // The destination mark and the first grid line exist only with a selected teleporter and
    // ShowGrid, so both are set to have these layers present.
    m_view.SelectedTeleport = Teleport();
    m_view.SelStart = CPointMap(100, 100);
    m_view.SelEnd = CPointMap(120, 110);
    Build();
    const auto& items = m_list.GetItems();
    ASSERT_FALSE(items.empty());
    // Only the column 683 of the grid lies in the view (cells 96 to 735, rows 96 to 575).
    EXPECT_EQ(items[0].kind, DisplayItemKind::Line);
    EXPECT_EQ(items[0].GetRect(), CGRect(683 - 96, 0, 683 - 96, 480));
    std::vector<std::pair<const char*, int>> order = {
        {"grid", 0},
        {"moongate", FindMark(140, 150)},
        {"selected teleporter's destination", FindMark(300, 300)},
        {"location", FindMark(145, 150)},
        {"region frame", Find(DisplayItemKind::Frame, CGRect(4, 4, 104, 68))},
        {"region label", int(FindText("Town") - items.data())},
        {"item", FindMark(135, 140)},
        {"character", FindMark(136, 140)},
        {"teleporter", FindMark(130, 140)},
        {"selection", Find(DisplayItemKind::FocusRect, CGRect(4, 4, 24, 14))},
    };
    // Starts at 1 since the grid line was checked above. A layer that was not drawn has index -1,
    // which the first check reports by name.
    for (size_t i = 1; i < order.size(); ++i) {
        EXPECT_GE(order[i].second, 0) << order[i].first << " is drawn";
        EXPECT_LT(order[i - 1].second, order[i].second) << order[i - 1].first << " before " << order[i].first;
    }
    EXPECT_EQ(order.back().second, int(items.size()) - 1) << "the selection is the last";
    EXPECT_EQ(m_view.FocusRect, CGRect(4, 4, 24, 14)) << "the drawn selection is remembered";
}

TEST_F(OverlayBuilderTest, MarkerShapesAtZoom32And256)
{
    struct Case
    {
        const char* what;
        int zoom;
        int x, y;
        CGRect frame;
        CGRect line; // from (left, top) to (right, bottom)
    };
    // Origin (96, 96): at zoom 32 cell (x, y) is pixel (x - 96, y - 96); at 256 eight times that.
    const Case cases[] = {
        {"item: vertical line", 32, 135, 140, {39, 44, 41, 46}, {40, 44, 40, 46}},
        {"character: horizontal line", 32, 136, 140, {40, 44, 42, 46}, {40, 45, 42, 45}},
        {"teleporter: top-left to bottom-right", 32, 130, 140, {34, 44, 36, 46}, {34, 44, 36, 46}},
        {"location: top-right to bottom-left", 32, 145, 150, {49, 54, 51, 56}, {51, 54, 49, 56}},
        {"item at 256", 256, 135, 140, {312, 352, 321, 361}, {316, 352, 316, 361}},
        {"character at 256", 256, 136, 140, {320, 352, 329, 361}, {320, 356, 329, 356}},
        {"teleporter at 256", 256, 130, 140, {272, 352, 281, 361}, {272, 352, 281, 361}},
        {"moongate at 256", 256, 140, 150, {352, 432, 361, 441}, {352, 432, 361, 441}},
        {"location at 256", 256, 145, 150, {392, 432, 401, 441}, {401, 432, 392, 441}},
    };
    // Lines through the middle use the frame's centre rounded down: (39 + 41) / 2 = 40 at zoom 32,
    // and (312 + 321) / 2 = 316 at zoom 256.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetView(c.zoom);
        Build();
        int mark = Find(DisplayItemKind::Mark, c.frame);
        ASSERT_GE(mark, 0);
        // The line is worked out from the mark's frame and direction. Its rectangle holds a start
        // and an end, not a sorted box: the location's line runs from x 51 to x 49, and swapping
        // those sides would turn it into the other diagonal.
        const CDisplayItem line = m_list.GetItems()[mark].GetMarkLine();
        EXPECT_EQ(line.kind, DisplayItemKind::Line);
        EXPECT_EQ(line.GetRect(), c.line);
        EXPECT_EQ(line.color, DisplayColor::White);
        EXPECT_EQ(m_list.GetItems()[mark].color, DisplayColor::HighlightText);
    }
}

TEST_F(OverlayBuilderTest, TheRegionUnderTheMouseIsHighlightedAndLabelsAndIconsSitOnTheirCorners)
{
    // With Town as the hit object its frame takes the highlight colour, while Inn, whose frame
    // lies inside Town's, keeps the normal one.
    m_view.HitObject = Region("Town");
    Build();
    int town = Find(DisplayItemKind::Frame, CGRect(4, 4, 104, 68));
    int inn = Find(DisplayItemKind::Frame, CGRect(52, 32, 57, 37));
    ASSERT_GE(town, 0);
    ASSERT_GE(inn, 0);
    EXPECT_EQ(m_list.GetItems()[town].color, DisplayColor::HighlightItem);
    EXPECT_EQ(m_list.GetItems()[inn].color, DisplayColor::Desktop);

    const CDisplayItem* label = FindText("Town");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->left, 4);
    EXPECT_EQ(label->top, 4);
    const CDisplayItem* two = FindText("Two");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->left, 300 - 96) << "at the first rectangle, not the bounding one (290)";
    EXPECT_EQ(two->top, 100 - 96);
    // The region's point is pixel (54, 34), and the icon reaches 8 pixels from it on each side.
    int icon = Find(DisplayItemKind::Icon, CGRect(54 - 8, 34 - 8, 54 + 8, 34 + 8));
    ASSERT_GE(icon, 0);
    EXPECT_EQ(m_list.GetItems()[icon].icon, 2);
    EXPECT_EQ(Count(DisplayItemKind::Icon), 2) << "Town and Far; Inn and Two have no class";
}

TEST_F(OverlayBuilderTest, TheSelectedTeleportersLinkJoinsCellMiddles)
{
    struct Case
    {
        int zoom;
        int half;
    };
    // half is half a cell in whole pixels, zoom / 64: 32 and 48 give 0, 64 gives 1 and 256 gives
    // 4.
    for (Case c : {Case{32, 0}, Case{48, 0}, Case{64, 1}, Case{256, 4}}) {
        SetView(c.zoom);
        m_view.SelectedTeleport = Teleport();
        Build();
        int dest = FindMark(300, 300);
        ASSERT_GE(dest, 0) << c.zoom;
        // The link comes directly after the destination's mark and runs from the destination (300,
        // 300) back to the source (130, 140).
        const CDisplayItem& link = m_list.GetItems()[dest + 1];
        EXPECT_EQ(link.kind, DisplayItemKind::Line);
        EXPECT_EQ(link.GetRect(), CGRect(m_view.MapToScreenX(300) + c.half, m_view.MapToScreenY(300) + c.half,
                                    m_view.MapToScreenX(130) + c.half, m_view.MapToScreenY(140) + c.half))
            << c.zoom;
        // The destination's line runs from the top-right corner.
        EXPECT_EQ(m_list.GetItems()[dest].GetMarkLine().left, MarkRect(300, 300).right);
    }
    // The destination's mark belongs to the selection, so deselecting removes it although the
    // teleporter itself still exists.
    m_view.SelectedTeleport = nullptr;
    Build();
    EXPECT_EQ(FindMark(300, 300), -1);
}

TEST_F(OverlayBuilderTest, EachShowSettingSwitchesItsLayer)
{
    struct Case
    {
        const char* what;
        bool CMapSettings::*flag;
        std::vector<std::pair<int, int>> gone; // marker cells that disappear
        DisplayItemKind kind;                  // a kind of item that disappears, or Line for none
    };
    const Case cases[] = {
        {"ShowDynItems", &CMapSettings::ShowDynItems, {{135, 140}}, DisplayItemKind::Line},
        {"ShowDynChars", &CMapSettings::ShowDynChars, {{136, 140}}, DisplayItemKind::Line},
        {"ShowTeleports: teleporters and moongates", &CMapSettings::ShowTeleports, {{130, 140}, {140, 150}},
         DisplayItemKind::Line},
        {"ShowRLabel: labels and locations", &CMapSettings::ShowRLabel, {{145, 150}}, DisplayItemKind::Text},
        {"ShowRIcons", &CMapSettings::ShowRIcons, {}, DisplayItemKind::Icon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Presence is checked first with the setting still on; otherwise a marker that is never
        // drawn would pass as switched off.
        Build();
        for (auto [x, y] : c.gone)
            EXPECT_GE(FindMark(x, y), 0);
        if (c.kind != DisplayItemKind::Line) {
            EXPECT_GT(Count(c.kind), 0);
        }
        g_MapSettings.*c.flag = false;
        Build();
        for (auto [x, y] : c.gone)
            EXPECT_EQ(FindMark(x, y), -1) << x << "," << y;
        if (c.kind != DisplayItemKind::Line) {
            EXPECT_EQ(Count(c.kind), 0);
        }
        g_MapSettings.*c.flag = true;
    }

    // Tested apart from the table because this setting takes away the frames and leaves the
    // labels.
    g_MapSettings.ShowRegions = false;
    Build();
    EXPECT_EQ(Find(DisplayItemKind::Frame, CGRect(4, 4, 104, 68)), -1) << "no frames";
    EXPECT_NE(FindText("Town"), nullptr) << "labels stay";

    // The grid and a selection would also put items in the list, so the empty result depends on
    // both being absent.
    g_MapSettings.ShowRegions = g_MapSettings.ShowRLabel = g_MapSettings.ShowRIcons = false;
    g_MapSettings.ShowTeleports = g_MapSettings.ShowDynItems = g_MapSettings.ShowDynChars = false;
    Build();
    EXPECT_TRUE(m_list.IsEmpty()) << "every layer off and no selection";

    g_MapSettings.ShowRLabel = true;
    Build();
    EXPECT_GE(FindMark(145, 150), 0) << "locations are drawn under ShowRLabel";
    EXPECT_EQ(FindMark(140, 150), -1) << "moongates are not";
}

TEST_F(OverlayBuilderTest, WhatTheViewsMapRectangleLeavesOut)
{
    // Far's point (230, 230) is in the view, its rectangle (200, 200)-(210, 210) is not.
    m_view.Origin = CPointMap(216, 216);
    // The region's rectangle decides, not its point: it ends at 210, left of and above the origin
    // at 216, so the icon goes too.
    Build();
    for (const CDisplayItem& item : m_list.GetItems())
        EXPECT_FALSE(item.kind == DisplayItemKind::Icon && item.icon == 3) << "Far's icon is not drawn";

    // The teleporter's source (130, 140) lies left of the window but in a sector it touches.
    m_view.Origin = CPointMap(136, 96);
    Build();
    // Teleporters are taken by sector with no test of the point, so this one gets a mark at pixel
    // 130 - 136 = -6, off the left edge.
    EXPECT_GE(FindMark(130, 140), 0);
    EXPECT_EQ(FindMark(135, 140), -1) << "items are tested against the view";

    // A view 64 cells wide ends before column 160.
    ASSERT_TRUE(g_World.LoadMapScript(m_dir.WriteFile("edge.scp", "[LOCATION 1]\nPOINT=160,100\nDESCRIPTION=Out\n"
                                                                  "[LOCATION 2]\nPOINT=159,100\nDESCRIPTION=In\n"
                                                                  "[EOF]\n")
                                          .c_str()));
    m_view.Origin = CPointMap(96, 96);
    // 64 pixels at zoom 32 are 64 cells, already a multiple of 8, so the view covers columns 96 to
    // 159. A width rounded up further would take in column 160 and spoil the edge case, hence the
    // assertion.
    m_view.Resize(ViewSizeKind::Restored, 64, 64);
    ASSERT_EQ(m_view.ViewWidth, 64);
    Build();
    EXPECT_GE(FindMark(159, 100), 0);
    EXPECT_EQ(FindMark(160, 100), -1) << "x = Origin x + ViewWidth is outside";
}

TEST_F(OverlayBuilderTest, GridLinesThroughTheSextantCentre)
{
    g_MapSettings.ShowGrid = true;
    // The view shows columns 1280 to 1919 and rows 1600 to 2079, so the lines fall at 1323 - 1280
    // = 43 and 1624 - 1600 = 24, each across the full window.
    m_view.Origin = CPointMap(1280, 1600);
    Build();
    EXPECT_GE(Find(DisplayItemKind::Line, CGRect(43, 0, 43, 480)), 0) << "column 1323";
    EXPECT_GE(Find(DisplayItemKind::Line, CGRect(0, 24, 640, 24)), 0) << "row 1624";
    EXPECT_EQ(Count(DisplayItemKind::Line), 2);

    // 5128 is the first multiple of 8 past 5120, so the whole view lies beyond the last column
    // that may carry a grid line.
    m_view.Origin = CPointMap(5128, 1600);
    Build();
    EXPECT_EQ(Count(DisplayItemKind::Line), 1) << "no column east of 5120, the row stays";
}

TEST_F(OverlayBuilderTest, AWorldScriptReadAfterARepaintIsDrawn)
{
    Build();
    ASSERT_GE(FindMark(135, 140), 0);
    // Reading a world script replaces the objects of the one before, so the list must lose the old
    // marks as well as gain the new one.
    ASSERT_TRUE(g_World.LoadWorldScript(
        m_dir.WriteFile("next.scp", "[WORLDITEM 1]\nSERIAL=040000007\nP=170,150\n[EOF]\n").c_str()));
    Build();
    EXPECT_EQ(FindMark(135, 140), -1) << "the old item is gone";
    EXPECT_EQ(FindMark(136, 140), -1) << "and the old character";
    EXPECT_GE(FindMark(170, 150), 0);
    g_World.ClearWorldObjects();
    Build();
    EXPECT_EQ(FindMark(170, 150), -1);
}

// The regions the builder draws, by name, in order.
std::string DrawnRegions(const CDisplayList& list)
{
    std::string names;
    for (const CDisplayItem& item : list.GetItems()) {
        // Labels stand for regions here, which holds while ShowRLabel is on and no other item
        // carries text. A region listed twice would show as a repeated name.
        if (item.kind != DisplayItemKind::Text)
            continue;
        if (!names.empty())
            names += ',';
        names += list.GetText(item);
    }
    return names;
}

// The regions of the list that overlap the view's map rectangle, by a walk over the whole list.
std::string RegionsByListWalk(const CMapViewState& view)
{
    std::string names;
    // This is the reference answer: it asks each region in list order without going through
    // sectors, so it cannot share a mistake of the sector lookup.
    for (CRegionLabel* region = g_World.GetRegionHead(); region != nullptr; region = region->GetNext()) {
        if (!region->OverlapsRect(view.GetMapRect()))
            continue;
        if (!names.empty())
            names += ',';
        names += region->GetName();
    }
    return names;
}

TEST_F(OverlayBuilderTest, RegionsFoundThroughSectorsKeepListOrder)
{
    // Many regions over several sectors, read in an order that is not the sectors' order.
    std::string map;
    for (int i = 0; i < 60; ++i) {
        // The factors scatter the regions, so neighbours on the map are far apart in the list: R0
        // starts at (0, 0), R1 at (37, 53) and R19 at (3, 7). Collecting them sector by sector
        // would therefore give a wrong order.
        int x = (i * 37) % 700, y = (i * 53) % 500;
        map += "[AREA R" + std::to_string(i) + "]\nRECT=" + std::to_string(x) + "," + std::to_string(y) + "," +
               std::to_string(x + 20 + i) + "," + std::to_string(y + 15 + i) + "\n";
        // Each fifth region gets a second rectangle below its first, at rows 600 to 640. The last
        // origin used below, with rows 440 to 919, reaches that far.
        if (i % 5 == 0)
            map += "RECT=" + std::to_string(x + 100) + ",600," + std::to_string(x + 130) + ",640\n";
    }
    ASSERT_TRUE(g_World.LoadMapScript(m_dir.WriteFile("many.scp", map + "[EOF]\n").c_str()));
    g_MapSettings.ShowRegions = g_MapSettings.ShowRIcons = false;
    for (CPointMap origin : {CPointMap(0, 0), CPointMap(96, 96), CPointMap(200, 64), CPointMap(400, 440)}) {
        m_view.Origin = origin;
        Build();
        EXPECT_EQ(DrawnRegions(m_list), RegionsByListWalk(m_view)) << origin.x << "," << origin.y;
    }

    // A rectangle moved into sectors the region is not linked into is still found, once the world
    // tells of the change.
    CRegionLabel* moved = g_World.GetRegionHead()->GetNext();
    // R1 is second in the list and, as 1 is no multiple of 5, has a single rectangle, so this
    // moves the whole region.
    moved->GetRect(0).SetRect(5000, 3000, 5010, 3010);
    // The rectangle was changed directly on the region, so the world has to be told, after the
    // change and before the next Build.
    g_World.NotifyRegionChanged(*moved);
    m_view.Origin = CPointMap(4992, 2992);
    Build();
    EXPECT_EQ(DrawnRegions(m_list), "R1");
    EXPECT_EQ(DrawnRegions(m_list), RegionsByListWalk(m_view));

    // A region deleted and one created are seen.
    g_World.DeleteRegion(moved);
    Build();
    EXPECT_EQ(DrawnRegions(m_list), "");
    m_view.Origin = CPointMap(0, 0);
    // Creating and deleting go through the world itself, so neither needs a NotifyRegionChanged
    // call here.
    CRegionLabel* created = g_World.CreateNewRegion(REGTYPE_AREA, CPointMap(1, 1), CPointMap(9, 9));
    ASSERT_NE(created, nullptr);
    Build();
    EXPECT_EQ(DrawnRegions(m_list), RegionsByListWalk(m_view));
    // Other regions such as R0 are drawn at this origin too, so the new name is searched for among
    // the joined names.
    EXPECT_NE(DrawnRegions(m_list).find("New Area"), std::string::npos);
}

TEST_F(OverlayBuilderTest, WhatIsKeptOfARegionFollowsItsChangesOnceTheWorldTells)
{
    Build();
    CRegionLabel* town = static_cast<CRegionLabel*>(Region("Town"));
    ASSERT_NE(FindText("Town"), nullptr);
    ASSERT_GE(Find(DisplayItemKind::Icon, CGRect(46, 26, 62, 42)), 0);
    // Name, class and point change first and are announced by one call, which has to cover the
    // label, the icon number and the icon's place.
    town->SetName("Harbour Town");
    town->SetClass(5);
    town->SetPoint(CPointMap(160, 140));
    g_World.NotifyRegionChanged(*town);
    Build();
    EXPECT_EQ(FindText("Town"), nullptr);
    ASSERT_NE(FindText("Harbour Town"), nullptr);
    // A text item holds a position and no extent, so both corners are equal. The label stays at
    // the rectangle's corner although the point moved; the icon follows the point.
    EXPECT_EQ(FindText("Harbour Town")->GetRect(), CGRect(4, 4, 4, 4));
    EXPECT_EQ(Find(DisplayItemKind::Icon, CGRect(46, 26, 62, 42)), -1);
    int icon = Find(DisplayItemKind::Icon, CGRect(56, 36, 72, 52));
    ASSERT_GE(icon, 0);
    EXPECT_EQ(m_list.GetItems()[size_t(icon)].icon, 5);
}

// A view state that records the rectangles it is asked to repaint.
class CInvalidationView : public CMapViewState
{
public:
    std::vector<CGRect> rects;

protected:
    void InvalidateRect(const CGRect& pixels) override { rects.push_back(pixels); }
};

TEST_F(OverlayWorldTest, InvalidateRegionMarksFramesLabelAndIcon)
{
    CInvalidationView view;
    view.Resize(ViewSizeKind::Restored, 640, 480);
    view.Origin = CPointMap(96, 96);
    // The size of the label's rectangle comes from these metrics: four characters of 7 pixels make
    // 28, and the height is 15.
    view.LabelMetrics = CLabelMetrics{7, 15};
    const CRegionBase& town = *Region("Town");
    struct Case
    {
        bool regions, labels, icons;
        std::vector<CGRect> expected;
    };
    const CGRect frame(4, 4, 104, 68), label(4, 4, 4 + 4 * 7, 4 + 15), icon(46, 26, 62, 42);
    const Case cases[] = {
        {true, true, true, {frame, label, icon}},
        {true, false, false, {frame}},
        {false, true, false, {label}},
        {false, false, true, {icon}},
        {false, false, false, {}},
    };
    for (const Case& c : cases) {
        g_MapSettings.ShowRegions = c.regions;
        g_MapSettings.ShowRLabel = c.labels;
        g_MapSettings.ShowRIcons = c.icons;
        view.rects.clear();
        view.InvalidateRegion(town);
        EXPECT_EQ(view.rects, c.expected) << c.regions << c.labels << c.icons;
    }
    // The last case left all three settings off; without this line the empty result below would
    // say nothing about the view's position.
    g_MapSettings.ShowRegions = true;
    view.Origin = CPointMap(1000, 1000);
    view.rects.clear();
    view.InvalidateRegion(town);
    EXPECT_TRUE(view.rects.empty()) << "a region off the view marks nothing";
}

} // namespace

namespace {

// Every item of a list with its text, one line each.
std::vector<std::string> Describe(const CDisplayList& list)
{
    std::vector<std::string> lines;
    for (const CDisplayItem& item : list.GetItems()) {
        std::string line = std::to_string(int(item.kind)) + " " + std::to_string(int(item.color)) + " " +
                           std::to_string(item.dir) + " " + std::to_string(item.icon) + " " +
                           item.GetRect().FormatText();
        // The words are fetched from the list that holds the item, so two lists match when their
        // texts match, wherever these are stored.
        if (item.kind == DisplayItemKind::Text)
            line += " " + std::string(list.GetText(item));
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST_F(OverlayBuilderTest, JobsAtTheSameTimeBuildTheListTheOneThreadBuilds)
{
    // Regions, teleporters, items and characters over many sectors of the view, so that every part of
    // the sectors on screen has some.
    std::string map, world = "";
    // Places start in columns 100 to 719 and rows 100 to 559, inside the view at zoom 32, and
    // their classes run from 0 to 3.
    for (int i = 0; i < 60; ++i) {
        int x = 100 + (i * 97) % 620, y = 100 + (i * 61) % 460;
        map += "[AREA Place " + std::to_string(i) + "]\nRECT=" + std::to_string(x) + "," + std::to_string(y) +
               "," + std::to_string(x + 20 + i % 50) + "," + std::to_string(y + 15) +
               "\nP=" + std::to_string(x + 3) + "," + std::to_string(y + 3) +
               "\nCLASS=" + std::to_string(i % 4) + "\n";
    }
    map += "[TELEPORTERS]\n";
    for (int i = 0; i < 80; ++i)
        map +=
            std::to_string(98 + (i * 131) % 640) + "," + std::to_string(98 + (i * 71) % 480) + "=300,300=T\n";
    map += "[EOF]\n";
    // Positions begin at 90, before the view's first column 96, so some objects must be left out:
    // number 0 is at (90, 90), while number 1 at (127, 143) is in view.
    for (int i = 0; i < 200; ++i) {
        int x = 90 + (i * 37) % 660, y = 90 + (i * 53) % 500;
        // One object in three is a character. 1000 + i keeps the serials apart: object 0 is
        // character 01000, object 1 is item 041001.
        world += (i % 3 ? "[WORLDITEM 0eed]\nSERIAL=04" : "[WORLDCHAR 0190]\nSERIAL=0") +
                 std::to_string(1000 + i) + "\nP=" + std::to_string(x) + "," + std::to_string(y) + "\n";
    }
    world += "[EOF]\n";
    ASSERT_TRUE(g_World.LoadMapScript(m_dir.WriteFile("many.scp", map).c_str()));
    ASSERT_TRUE(g_World.LoadWorldScript(m_dir.WriteFile("objects.scp", world).c_str()));
    g_MapSettings.ShowGrid = true;
    m_view.SelStart = CPointMap(100, 100);
    m_view.SelEnd = CPointMap(400, 300);

    // Every job on a thread of its own, started last to first.
    const CParallelJobs threads = [](int count, const std::function<void(int)>& job) {
        // Each index runs once, and the threads are joined before returning because the caller
        // goes on to use their results. Starting the highest index first makes it likely that
        // parts finish out of order, so a list joined by time of finishing would differ.
        std::vector<std::thread> running;
        for (int i = count - 1; i >= 0; --i)
            running.emplace_back(job, i);
        for (std::thread& thread : running)
            thread.join();
    };
    for (int zoom : {32, 64}) {
        SetView(zoom);
        Build();
        const std::vector<std::string> alone = Describe(m_list);
        // The lower bound keeps two nearly empty lists from passing as equal. At zoom 64 the view
        // holds a quarter of the cells, hence the smaller number.
        ASSERT_GT(alone.size(), size_t(zoom == 32 ? 300 : 100)) << "zoom " << zoom;
        // The marks of the objects in sector order, each sector's items, characters and teleporters
        // in the order of their lists.
        std::vector<std::string> walked;
        const CRectMap visible = m_view.GetMapRect();
        const CMarkPlacer placer(m_view);
        int index;
        // Goes through the sectors of the view's rectangle one by one; a negative index ends the
        // walk.
        for (int i = 0; (index = visible.GetSectorAt(i)) >= 0; ++i) {
            const CWorldSector& sector = g_World.GetSector(index);
            const CGObList* lists[] = {&sector.m_Items, &sector.m_Chars};
            for (const CGObList* objects : lists) {
                for (auto* object = static_cast<const CObjBaseTemplate*>(objects->GetHead());
                     object != nullptr; object = object->GetNext()) {
                    // Sectors reach beyond the view's edges, so items and characters are tested
                    // one by one.
                    if (visible.ContainsPoint(object->GetTopPoint()))
                        walked.push_back(placer.GetRect(object->GetTopPoint()).FormatText());
                }
            }
            // Teleporters are added without that test, as the builder draws those of a touched
            // sector even when they lie outside the view.
            for (int k = 0; k < sector.m_Teleports.GetCount(); ++k)
                walked.push_back(placer.GetRect(sector.m_Teleports[k]->GetSource()).FormatText());
        }
        std::vector<std::string> marks;
        for (const CDisplayItem& item : m_list.GetItems())
            if (item.kind == DisplayItemKind::Mark)
                marks.push_back(item.GetRect().FormatText());
        // This needs a list without other marks: the map script above has no moongates or
        // locations, and the test selects no teleporter.
        EXPECT_EQ(marks, walked) << "zoom " << zoom;

        m_builder.Build(m_list, m_view, &threads);
        EXPECT_EQ(Describe(m_list), alone) << "zoom " << zoom;
        // Anything the first parallel run left in the parts would appear twice in this result.
        m_builder.Build(m_list, m_view, &threads); // the parts' storage again
        EXPECT_EQ(Describe(m_list), alone) << "zoom " << zoom;
    }
}

TEST(DisplayListTest, AppendedItemsKeepTheirTexts)
{
    // An item finds its text through the list that holds it. After Append the copied item must
    // therefore lead to "South gate" in the receiving list, and not to "North", which was there
    // first.
    CDisplayList list, other;
    list.AddText(1, 2, "North", DisplayColor::White);
    other.AddMark(CGRect(0, 0, 3, 3), DisplayColor::Desktop, DIR_N);
    other.AddText(5, 6, "South gate", DisplayColor::HighlightText);
    list.Append(other);
    // An empty list adds nothing, so the count stays at 1 + 2 = 3.
    list.Append(CDisplayList());
    ASSERT_EQ(list.GetItems().size(), size_t(3));
    EXPECT_EQ(list.GetText(list.GetItems()[0]), "North");
    EXPECT_EQ(list.GetItems()[1].kind, DisplayItemKind::Mark);
    EXPECT_EQ(list.GetText(list.GetItems()[2]), "South gate");
    EXPECT_EQ(list.GetItems()[2].GetRect(), CGRect(5, 6, 5, 6));
}
