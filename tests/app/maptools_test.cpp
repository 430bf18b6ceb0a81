// The tool windows in the running program: commands 241 and 242 open and close them, the world
// overview's marker follows the view and its click centres the view, and a find selected from the
// tile search refills the Block Statics window.
#include "appfixture.h"

#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/maptools.h"
#include "app/vornmapview.h"
#include "tools/mapblockdlg.h"
#include "tools/mapworldwnd.h"
#include "tools/worldpicture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

namespace {

class MapToolsTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_fixture.SetTerrain(1027, 519, 3, 5);
        WriteClient();
        ASSERT_TRUE(Start({QStringLiteral("--client-dir"), ClientDir()}));
    }
    CMapTools& Tools() { return *App().GetTools(); }
    CVornMapView& View() { return *CVornMapView::Get(); }
};

TEST_F(MapToolsTest, CommandsOpenAndCloseTheWindowsAndTheyFollowTheView)
{
    CMainFrame& frame = *App().GetMainFrame();
    for (int id : {Cmd::BlockStatics, Cmd::WorldMap}) {
        EXPECT_FALSE(App().IsToolWindowOpen(id));
        EXPECT_TRUE(frame.OnCommand(id));
        EXPECT_TRUE(App().IsToolWindowOpen(id)) << id;
    }
    CMapWorldWnd& world = *Tools().GetWorldMap();
    world.resize(384, 256);
    View().SetCenter(CPointMap(3072, 2048, 0, 0), false);
    const QRect before = world.GetMarkerRect();
    View().SetCenter(CPointMap(1000, 1000, 0, 0), false);
    EXPECT_NE(world.GetMarkerRect(), before);
    EXPECT_EQ(world.GetMarkerRect().left(), View().Origin.x * 384 / 6144);

    // A click in the overview centres the view there.
    world.OnLeftPress(192, 128);
    EXPECT_NEAR(View().GetCenter().x, 3072, 8);
    EXPECT_NEAR(View().GetCenter().y, 2048, 8);

    // A find chosen in the tile search becomes the current point; Block Statics shows its block.
    Tools().SelectCell(CPointMap(1027, 519, 0, 0));
    EXPECT_EQ(View().CurrentPoint.x, 1027);
    EXPECT_EQ(Tools().GetBlockStatics()->GetCoordinatesText(), QStringLiteral("1027, 519, 5"));

    // A press and release on the map refresh it too.
    Tools().SelectCell(CPointMap(8, 8, 0, 0));
    View().SetCenter(CPointMap(1027, 519, 0, 0), false);
    const QPoint pixel(View().MapToScreenX(1027), View().MapToScreenY(519));
    QTest::mousePress(View().viewport(), Qt::LeftButton, Qt::NoModifier, pixel);
    QTest::mouseRelease(View().viewport(), Qt::LeftButton, Qt::NoModifier, pixel);
    EXPECT_EQ(Tools().GetBlockStatics()->GetCoordinatesText(), QStringLiteral("1027, 519, 5"));

    // The picture of the world comes in the background.
    QElapsedTimer timer;
    timer.start();
    while (!world.HasPicture() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(world.HasPicture());

    for (int id : {Cmd::BlockStatics, Cmd::WorldMap}) {
        EXPECT_TRUE(frame.OnCommand(id));
        EXPECT_FALSE(App().IsToolWindowOpen(id)) << id;
    }
}

} // namespace
