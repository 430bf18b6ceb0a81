/*
 * Drives the map view with synthetic mouse, wheel and key events and checks what follows in the
 * world, the undo stack, the menus, the cursor and the painting. The fixture loads a small map
 * script with one region and one teleporter; a test then sets zoom and origin, so each pixel it
 * presses can be worked out from map cells. Mouse events go to the viewport, where the view
 * receives them, while results are read from the view, the document and the global world and
 * settings. The later tests cover wheel steps, command routing, repaint regions and status text.
 */
#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/vornmapview.h"
#include "appfixture.h"
#include "document/mapdocument.h"
#include "foundation/scriptcodepage.h"
#include "editors/regionlabeldlg.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QMenu>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>

namespace {

// RECT holds left, top, right and bottom, and the right and bottom values lie just outside the
// region: the last cell inside is 199,179. The pixel positions in the tests below are derived from
// these numbers, so a change here shifts them all.
const char* const kTownMap = "[AREA Town]\nCLASS=3\nRECT=100,100,200,180\nP=150,140,0,0\n"
                             "[TELEPORTERS]\n300,300,0,0=400,400,0,0=Door\n[EOF]\n";

class ViewMouseTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteClient();
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests can
        // use m_frame and m_town without checking them again.
        ASSERT_TRUE(Start({"--client-dir", ClientDir(), WriteMapScript("talmormap.scp", kTownMap)}));
        m_frame = App().GetMainFrame();
        m_frame->resize(900, 700);
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
        // The script defines a single region, so the head of the list is the town. The pointer is
        // kept through edits and undo, and the tests read the changed rectangle through it.
        m_town = g_World.GetRegionHead();
        ASSERT_NE(m_town, nullptr);
    }
    CVornMapView& View() { return *App().GetView(); }
    QWidget* Surface() { return View().viewport(); }
    // Zoom and origin, then a press at `from`, moves to each point and a release at the last.
    void Show(int zoom, const CPointMap& origin)
    {
        View().SetZoom(zoom);
        View().SetOrigin(origin, false);
        // The origins passed in are multiples of 8, the step the view's origin moves in; another
        // value would be rounded and fail here. ASSERT leaves only this helper, so the calling
        // test would still run on.
        ASSERT_EQ(View().Origin, origin);
    }
    void Drag(const QPoint& from, const std::vector<QPoint>& path)
    {
        QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, from);
        for (const QPoint& point : path)
            QTest::mouseMove(Surface(), point);
        // With an empty path no move is sent and the release lands on the press point, which makes
        // the drag a plain click.
        QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, path.empty() ? from : path.back());
    }

    CMainFrame* m_frame = nullptr;
    CRegionLabel* m_town = nullptr;
};

} // namespace

TEST_F(ViewMouseTest, DraggingACornerOrAnEdgeIsOneEditThatUndoes)
{
    struct CCase
    {
        int zoom;
        CPointMap origin;
        QPoint press;
        std::vector<QPoint> path;
        // A dragged side lands on the cell under the release pixel, not at its old place plus the
        // distance moved. In the first case 64 + 150 = 214 and 64 + 130 = 194; in the second 88 +
        // 57 / 8 = 95. In the third the West side ends at 64 + 180 = 244, past the East side at
        // 200, so 200 becomes the left value and 244 the right.
        CGRect expected;
        const char* undoText;
    };
    const CCase cases[] = {
        // South-east corner at zoom 32 (a cell a pixel): many moves, one edit.
        {32, CPointMap(64, 64), {135, 115}, {{140, 118}, {145, 125}, {150, 130}}, {100, 100, 214, 194},
         "Undo Move Region Corner\tCtrl+Z"},
        // The North edge at zoom 256 (8 pixels a cell), dragged up by 5 cells.
        {256, CPointMap(104, 88), {200, 97}, {{200, 80}, {200, 57}}, {100, 95, 200, 180},
         "Undo Move Region Edge\tCtrl+Z"},
        // The West edge dragged onto the East edge stops one cell short of it.
        {32, CPointMap(64, 64), {37, 70}, {{90, 70}, {136, 70}, {180, 70}}, {200, 100, 244, 180},
         "Undo Move Region Edge\tCtrl+Z"},
    };
    for (const CCase& c : cases) {
        Show(c.zoom, c.origin);
        Drag(c.press, c.path);
        EXPECT_EQ(m_town->GetRect(0), c.expected) << c.zoom << " " << c.press.x();
        EXPECT_EQ(View().MouseMode, MOUSE_IDLE);
        EXPECT_TRUE(g_MapSettings.MapChanged);
        EXPECT_EQ(m_frame->GetAction(Cmd::EditUndo)->text(), QString::fromLatin1(c.undoText));
        // The whole drag counts as one command, however many moves it was made of.
        EXPECT_EQ(App().GetMapDocument()->GetUndoStack().count(), 1);
        ASSERT_TRUE(m_frame->OnCommand(Cmd::EditUndo));
        EXPECT_EQ(m_town->GetRect(0), CGRect(100, 100, 200, 180));
        // Undoing the only edit must also take back the changed mark, not just the rectangle.
        EXPECT_FALSE(g_MapSettings.MapChanged);
        // Drops the undone command as well, so the next case starts with no history.
        App().GetMapDocument()->GetUndoStack().clear();
    }
}

TEST_F(ViewMouseTest, DraggingAnEdgeOntoTheOppositeOneKeepsOneCell)
{
    Show(32, CPointMap(64, 64));
    // East edge (x 200, pixel 136) dragged to the West edge's cell and beyond.
    Drag({135, 70}, {{80, 70}, {36, 70}});
    EXPECT_EQ(m_town->GetRect(0), CGRect(100, 100, 101, 180)) << "never an empty rectangle";
}

TEST_F(ViewMouseTest, AClickThatDoesNotMoveChangesNothing)
{
    Show(256, CPointMap(176, 160));
    // The East edge band of the town, pressed and let go on the same pixel.
    Drag({190, 80}, {});
    EXPECT_EQ(m_town->GetRect(0), CGRect(100, 100, 200, 180));
    EXPECT_FALSE(g_MapSettings.MapChanged);
    EXPECT_FALSE(App().GetMapDocument()->CanUndo());
}

TEST_F(ViewMouseTest, EscapeEndsADragWithoutAnEdit)
{
    Show(32, CPointMap(64, 64));
    QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, {135, 115});
    QTest::mouseMove(Surface(), {160, 140});
    // The key goes to the view, not the viewport. The release that follows must find no drag left
    // to finish, or it would still commit the new corner.
    QTest::keyClick(&View(), Qt::Key_Escape);
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, {160, 140});
    EXPECT_EQ(m_town->GetRect(0), CGRect(100, 100, 200, 180));
    EXPECT_FALSE(App().GetMapDocument()->CanUndo());
}

TEST_F(ViewMouseTest, TeleporterEndsAndTheRegionPointAreDragged)
{
    Show(32, CPointMap(256, 256));
    // Taken before the drag, so that the lookup at the new place can prove the same object was
    // moved rather than replaced.
    CTeleport* door = g_World.FindTeleport(CPointMap(300, 300));
    ASSERT_NE(door, nullptr);
    Drag({44, 44}, {{60, 50}, {70, 60}}); // the source, to 326,316
    EXPECT_EQ(g_World.FindTeleport(CPointMap(326, 316)), door);
    // The next drag depends on this: the destination can be grabbed because the press on the
    // source left the teleporter selected.
    EXPECT_EQ(View().SelectedTeleport, door);
    EXPECT_EQ(door->GetDest(), CPointMap(400, 400, 0, 0));
    // The selected teleporter's destination is taken by a press on it.
    Drag({144, 144}, {{150, 150}});
    EXPECT_EQ(door->GetDest().x, 406);
    EXPECT_EQ(door->GetDest().y, 406);
    EXPECT_EQ(App().GetMapDocument()->GetUndoStack().count(), 2);

    // The region's icon or point.
    Show(32, CPointMap(128, 128));
    // The point 150,140 is at pixel 22,12 from origin 128,128, and the release gives 128 + 30 =
    // 158 and 128 + 20 = 148.
    Drag({22, 12}, {{30, 20}});
    EXPECT_EQ(m_town->GetPoint().x, 158);
    EXPECT_EQ(m_town->GetPoint().y, 148);
    EXPECT_EQ(m_frame->GetAction(Cmd::EditUndo)->text(), QStringLiteral("Undo Move Region Point\tCtrl+Z"));
}

TEST_F(ViewMouseTest, PressOnEmptyMapSelectsAndDoubleClickCentres)
{
    Show(32, CPointMap(1000, 1000));
    Drag({10, 10}, {{60, 40}});
    EXPECT_EQ(View().SelStart, CPointMap(1010, 1010));
    EXPECT_EQ(View().SelEnd.x, 1060);
    EXPECT_EQ(View().SelEnd.y, 1040);
    EXPECT_FALSE(App().GetMapDocument()->CanUndo());
    EXPECT_TRUE(m_frame->GetAction(Cmd::AddRoomRegion)->isEnabled()) << "follows the selection at once";

    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, {300, 200});
    QTest::mouseDClick(Surface(), Qt::LeftButton, Qt::NoModifier, {300, 200});
    const CPointMap center = View().GetCenter();
    // Pixel 300,200 was cell 1300,1200 before the view moved. The origin moves in steps of 8
    // cells, so the centre may miss it by up to that much.
    EXPECT_LE(std::abs(center.x - 1300), 8);
    EXPECT_LE(std::abs(center.y - 1200), 8);
    EXPECT_FALSE(m_frame->GetAction(Cmd::AddRoomRegion)->isEnabled());
}

TEST_F(ViewMouseTest, CursorsFollowWhatIsUnderTheMouse)
{
    Show(32, CPointMap(64, 64));
    struct CCase
    {
        QPoint pixel;
        Qt::CursorShape shape;
    };
    // From origin 64,64 the town covers pixels 36 to 135 across and 36 to 115 down. The cases are
    // its South-east, North-west and North-east corners, its North and West edges, and a spot
    // outside it.
    const CCase cases[] = {
        {{135, 115}, Qt::SizeFDiagCursor}, {{37, 36}, Qt::SizeFDiagCursor}, {{135, 37}, Qt::SizeBDiagCursor},
        {{80, 36}, Qt::SizeVerCursor},     {{37, 70}, Qt::SizeHorCursor},   {{300, 300}, Qt::ArrowCursor},
    };
    for (const CCase& c : cases) {
        QTest::mouseMove(Surface(), c.pixel);
        EXPECT_EQ(Surface()->cursor().shape(), c.shape) << c.pixel.x() << "," << c.pixel.y();
    }
    QTest::mouseMove(Surface(), {86, 76}); // the region's point
    // Qt reports BitmapCursor for a cursor made from a picture, so this tells the custom cursor
    // from the standard shapes.
    EXPECT_EQ(Surface()->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(ViewMouseTest, WheelScrollsAndCtrlWheelZoomsAroundTheMouse)
{
    Show(32, CPointMap(1000, 1000));
    const auto wheel = [this](int delta, Qt::KeyboardModifiers modifiers, const QPoint& at) {
        // The pixel delta is left empty, so only the angle delta carries the turn; 120 is one
        // notch in Qt. sendEvent delivers before it returns, which lets the event live on the
        // stack and the result be checked at once.
        QWheelEvent event(at, Surface()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(Surface(), &event);
    };
    wheel(-120, Qt::NoModifier, {10, 10});
    EXPECT_EQ(View().Origin, CPointMap(1000, 1024, 0, 0));
    wheel(120, Qt::ShiftModifier, {10, 10});
    EXPECT_EQ(View().Origin, CPointMap(976, 1024, 0, 0));
    wheel(120, Qt::ControlModifier, {200, 160});
    // One notch up from 32 goes to 48, or 1.5 pixels a cell, so the origin has to shift to hold
    // the cell in place.
    EXPECT_EQ(g_MapSettings.Zoom, 48);
    const CPointMap under = View().ScreenToMap(200, 160);
    EXPECT_LE(std::abs(under.x - (976 + 200)), 8) << "the cell under the mouse stays under it";
    EXPECT_LE(std::abs(under.y - (1024 + 160)), 8);
}

TEST_F(ViewMouseTest, PartsOfANotchAddUpAsAWholeNotchWould)
{
    // A touchpad's turn of one notch in eight parts scrolls three lines, as the wheel's one does,
    // and its pinch of one notch zooms one step.
    Show(32, CPointMap(1000, 1000));
    const auto wheel = [this](int delta, Qt::KeyboardModifiers modifiers) {
        const QPoint at(200, 160);
        QWheelEvent event(at, Surface()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(Surface(), &event);
    };
    // Eight parts of 15 make 120. With three lines to a notch, a line is due for every 40, and
    // what is left over must be carried from one event to the next.
    for (int i = 0; i < 8; ++i)
        wheel(-15, Qt::NoModifier);
    EXPECT_EQ(View().Origin, CPointMap(1000, 1024, 0, 0)) << "three lines of 8 cells";
    wheel(-20, Qt::NoModifier);
    EXPECT_EQ(View().Origin.y, 1024) << "a sixth of a notch is not yet a line";
    // The two turns of 20 make 40, exactly one line, so 1024 + 8 = 1032 and nothing is left over.
    wheel(-20, Qt::NoModifier);
    EXPECT_EQ(View().Origin.y, 1032);
    // Seven parts come to 105, short of the 120 a zoom step needs; the eighth completes it.
    for (int i = 0; i < 7; ++i)
        wheel(15, Qt::ControlModifier);
    EXPECT_EQ(g_MapSettings.Zoom, 32);
    wheel(15, Qt::ControlModifier);
    EXPECT_EQ(g_MapSettings.Zoom, 48);
}

TEST_F(ViewMouseTest, CtrlWheelGoesToTheNextZoomStepFromAnyZoom)
{
    const auto wheel = [this](int delta) {
        const QPoint at(200, 160);
        QWheelEvent event(at, Surface()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Surface(), &event);
    };
    struct CCase
    {
        int from, delta, to;
    };
    // A zoom between two steps goes to the nearest step in the direction of the turn: 80 goes up
    // to 96 or down to 64, and two notches in one event take it to 128. At 32 and 256 the zoom
    // stays put, and nine notches at once stop at 256.
    const CCase cases[] = {
        {64, 120, 96},  {64, -120, 48}, {80, 120, 96},   {80, -120, 64},  {80, 240, 128},
        {32, -120, 32}, {256, 120, 256}, {208, -120, 192}, {48, 120 * 9, 256},
    };
    for (const CCase& c : cases) {
        View().SetZoom(c.from);
        wheel(c.delta);
        EXPECT_EQ(g_MapSettings.Zoom, c.to) << c.from << " " << c.delta;
    }
}

TEST_F(ViewMouseTest, PopupMenuItemsFollowTheLayers)
{
    const auto texts = [this]() {
        // The caller owns the menu. It is built anew on each call, so changed settings show in the
        // next list.
        std::unique_ptr<QMenu> menu(View().BuildPopupMenu());
        QStringList list;
        for (QAction* action : menu->actions())
            list.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return list;
    };
    EXPECT_EQ(texts(), (QStringList{"Set Center", "Zoom Select", "View Controls...", "Refresh", "Edit Block Statics...",
                                    "-", "Edit Region...", "Edit Teleport...", "Add Room Region...",
                                    "Add Area Region...", "Add Teleport..."}));
    // With these layers off, the region and teleporter items are left out rather than greyed,
    // while the separator remains.
    g_MapSettings.ShowRegions = g_MapSettings.ShowRLabel = g_MapSettings.ShowRIcons = false;
    g_MapSettings.ShowTeleports = false;
    EXPECT_EQ(texts(), (QStringList{"Set Center", "Zoom Select", "View Controls...", "Refresh",
                                    "Edit Block Statics...", "-"}));
}

TEST_F(ViewMouseTest, RegionLabelsToggleAndEditRegionReachTheEditors)
{
    QAction* labels = m_frame->GetAction(Cmd::RegionLabels);
    ASSERT_TRUE(labels->isEnabled());
    labels->trigger();
    EXPECT_TRUE(App().IsToolWindowOpen(Cmd::RegionLabels));
    EXPECT_TRUE(labels->isChecked());
    labels->trigger();
    EXPECT_FALSE(App().IsToolWindowOpen(Cmd::RegionLabels));
    EXPECT_FALSE(labels->isChecked());

    // Stands in for a mouse position: the command edits the region at CurrentPoint, and 150,150
    // lies inside the town.
    View().CurrentPoint = CPointMap(150, 150);
    ASSERT_TRUE(m_frame->OnCommand(Cmd::EditRegion));
    auto* dialog = m_frame->findChild<CRegionLabelDlg*>();
    ASSERT_NE(dialog, nullptr);
    // OnCommand has already returned while the dialog is open, so the editor does not block its
    // caller.
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(dialog->GetRegion(), m_town);
}

TEST_F(ViewMouseTest, ScrollHereMovesTheView)
{
    QScrollBar* bar = View().verticalScrollBar();
    bar->setValue(2005); // what the bar's "Scroll here" does
    // The value is rounded down to a multiple of 8, and the bar must then be set to the rounded
    // value so that it agrees with the view.
    EXPECT_EQ(View().Origin.y, 2000);
    EXPECT_EQ(bar->value(), 2000);
}

namespace {

// Gathers what the view paints, to see what a step repaints by itself.
class CPaintRecorder : public QObject
{
public:
    // Installing a filter passes no ownership; Qt drops the filter when the recorder is destroyed.
    explicit CPaintRecorder(QWidget* surface) { surface->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Lets the event through, so the surface still paints as usual.
        return false;
    }
};

} // namespace

TEST_F(ViewMouseTest, TheRegionUnderTheMouseIsHighlightedAtOnce)
{
    Show(32, CPointMap(64, 64));
    QTest::mouseMove(Surface(), {300, 300}); // away from the town
    // Delivers the paints still pending from the setup, so that the recorder does not count them.
    QCoreApplication::processEvents();
    CPaintRecorder recorder(Surface());
    // The town's frame is pixels 36,36 to 136,116; its West edge band lies under x 37.
    const QRect frame(36, 36, 100, 80);
    struct CStep
    {
        QPoint pixel;
        bool hit;
    };
    const CStep steps[] = {{{37, 70}, true}, {{300, 300}, false}};
    for (const CStep& step : steps) {
        recorder.painted = QRegion();
        QTest::mouseMove(Surface(), step.pixel);
        QCoreApplication::processEvents();
        EXPECT_EQ(View().HitObject == m_town, step.hit);
        // Opposite corners stand for the whole frame. QRect's bottomRight is the last pixel
        // inside, here 135,115.
        EXPECT_TRUE(recorder.painted.contains(frame.topLeft()) && recorder.painted.contains(frame.bottomRight()))
            << "the frame is repainted when the town " << (step.hit ? "becomes" : "stops being") << " the hit object";
    }
    // A move that keeps the hit object repaints nothing.
    QTest::mouseMove(Surface(), {300, 300});
    // Cleared before events are processed, so a repaint requested by the move just above would
    // still be recorded and fail the check.
    recorder.painted = QRegion();
    QTest::mouseMove(Surface(), {310, 300});
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.painted.isEmpty());
}

TEST_F(ViewMouseTest, SextantReadingsShowTheDegreeSignWhateverTheCodePage)
{
    Show(32, CPointMap(64, 64));
    g_MapSettings.Sextant = true;
    // The degree sign is byte 0xB0 in 1252 and 1250 but 0xF8 in 852, so a raw byte read through
    // the script's code page would show another character in the last case.
    for (int codePage : {1252, 1250, 852}) {
        ASSERT_TRUE(SetScriptCodePage(codePage));
        QTest::mouseMove(Surface(), {300, 300});
        // A second, different pixel makes sure the position changes under each code page.
        QTest::mouseMove(Surface(), {301, 300});
        const QString status = m_frame->GetStatusText();
        EXPECT_TRUE(status.startsWith(QStringLiteral(" Mouse= ")) && status.contains(QChar(0x00B0)))
            << codePage << ": " << status.toStdString();
    }
    // The code page outlives the loop, so 1252 is set again at the end.
    SetScriptCodePage(1252);
}
