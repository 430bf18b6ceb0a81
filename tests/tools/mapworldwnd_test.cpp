// The world overview: its marker and click at the window's size, "Building..." until the picture
// comes, and the picture itself: made from the client files in the background, stored in the
// cache folder and taken from there while the files stay the same.
#include "clientdata/clientfiles.h"
#include "support/clientfixture.h"
#include "support/tempdir.h"
#include "tools/mapworldwnd.h"
#include "tools/maptooltarget.h"
#include "tools/worldpicture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

class CFakeTarget : public CMapToolTarget
{
public:
    CGRect area;
    std::vector<std::pair<CPointMap, bool>> centres;

    CGRect GetViewArea() const override { return area; }
    void CentreView(const CPointMap& point, bool tellClient) override { centres.push_back({point, tellClient}); }
    void SelectCell(const CPointMap&) override {}
};

TEST(MapWorldWndTest, MarkerAndClickFollowTheWindowSize)
{
    CFakeTarget target;
    target.area = CGRect(3072, 2048, 3072 + 640, 2048 + 480); // 640 x 480 pixels at zoom 32
    CMapWorldWnd window(target);
    EXPECT_EQ(window.size(), QSize(384, 256));
    window.resize(384, 257);
    EXPECT_EQ(window.GetMarkerRect(), QRect(QPoint(192, 128), QPoint(231, 157)));

    window.OnLeftPress(192, 128);
    window.OnLeftPress(0, 0);
    window.resize(768, 512);
    window.OnLeftPress(767, 511);
    ASSERT_EQ(target.centres.size(), 3u);
    EXPECT_EQ(target.centres[0].first.x, 3072);
    EXPECT_EQ(target.centres[0].first.y, 2040); // 128 * 4096 / 257, rounded towards zero
    EXPECT_TRUE(target.centres[0].second);      // the client is told
    EXPECT_EQ(target.centres[1].first.x, 0);
    EXPECT_EQ(target.centres[2].first.x, 6136);
    EXPECT_EQ(target.centres[2].first.y, 4088);
    EXPECT_EQ(window.GetMarkerRect(), QRect(QPoint(384, 256), QPoint(463, 315)));
}

TEST(MapWorldWndTest, BuildingUntilThePictureComes)
{
    CFakeTarget target;
    CMapWorldWnd window(target);
    QImage blank = window.grab().toImage();
    bool lettered = false;
    for (int x = 150; x < 234 && !lettered; ++x)
        lettered = blank.pixelColor(x, 128).lightness() > 128;
    EXPECT_TRUE(lettered) << "\"Building...\" in the middle";
    QImage picture(384, 256, QImage::Format_RGB555);
    picture.fill(QColor(0, 0, 248));
    window.SetPicture(picture);
    EXPECT_TRUE(window.HasPicture());
    QImage shown = window.grab().toImage();
    EXPECT_GE(shown.pixelColor(190, 128).blue(), 240);
    EXPECT_EQ(shown.pixelColor(190, 128).red(), 0);
}

class WorldPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetClientData();
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(m_cache.GetPath()));
        m_fixture.SetRadarColor(3, 0x7C00); // red
        m_fixture.SetRadarColor(0x4000 + 9, 0x001F); // blue
        for (int y = 512; y < 528; ++y)
            for (int x = 1024; x < 1040; ++x)
                m_fixture.SetTerrain(x, y, 3, 0); // the cells of pixel (64, 32)
        m_fixture.AddStatic(1040, 512, 9, 1);  // one cell of 256 of pixel (65, 32)
    }
    void TearDown() override { ResetClientData(); }

    // Starts a picture and waits until it is ready; answers whether it came at once.
    bool Make(CWorldPicture& picture)
    {
        QSignalSpy ready(&picture, &CWorldPicture::Ready);
        picture.Start(g_ClientFiles);
        const bool atOnce = picture.IsReady();
        QElapsedTimer timer;
        timer.start();
        while (!picture.IsReady() && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(picture.IsReady());
        EXPECT_EQ(ready.count(), 1);
        return atOnce;
    }

    CTempDir m_dir;
    CTempDir m_cache;
    CClientFixture m_fixture;
};

TEST_F(WorldPictureTest, MadeInTheBackgroundThenTakenFromTheCacheUntilAFileChanges)
{
    m_fixture.Install(m_dir.GetPath());
    {
        CWorldPicture picture;
        EXPECT_FALSE(Make(picture));
        const QImage& image = picture.GetImage();
        ASSERT_EQ(image.size(), QSize(384, 256));
        EXPECT_EQ(QColor(image.pixel(64, 32)).red(), 255);
        EXPECT_EQ(QColor(image.pixel(64, 31)).red(), 0);
        // One blue cell of 256 over black: rounded to black; the mean is a 5-bit value.
        EXPECT_EQ(QColor(image.pixel(65, 32)).blue(), 0);
    }
    ASSERT_TRUE(QFileInfo::exists(CWorldPicture::GetCachePath()));
    {
        CWorldPicture picture;
        EXPECT_TRUE(Make(picture)) << "the same files: the cached picture at once";
        EXPECT_EQ(QColor(picture.GetImage().pixel(64, 32)).red(), 255);
    }
    // Another radar colour table: its size differs, so the picture is made again.
    ResetClientData();
    m_fixture.SetRadarColor(0x5000, 0x03E0);
    m_fixture.SetRadarColor(3, 0x03E0); // green
    m_fixture.Install(m_dir.GetPath());
    CWorldPicture picture;
    EXPECT_FALSE(Make(picture));
    EXPECT_EQ(QColor(picture.GetImage().pixel(64, 32)).green(), 255);
}

TEST_F(WorldPictureTest, AStopEndsTheBuildAtOnce)
{
    m_fixture.Install(m_dir.GetPath());
    auto picture = std::make_unique<CWorldPicture>();
    picture->Start(g_ClientFiles);
    QElapsedTimer timer;
    timer.start();
    picture.reset(); // stops and waits for the build's thread
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_FALSE(QFileInfo::exists(CWorldPicture::GetCachePath()));
}

} // namespace
