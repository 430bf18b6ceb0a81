// The map view keeps its picture when it moves and paints only what a move changes. Whatever the
// moves (steps of every size, pages, jumps, both axes, one at a time or in bursts before one
// paint), the window must then hold exactly the picture of a fresh repaint: terrain that differs
// from cell to cell, and every overlay (grid, regions with labels and icons, moongates, locations,
// teleporters with the selected one's link, items, characters, the selection rectangle), many of
// them where they come, go or get cut by the window's edges.
#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/maptools.h"
#include "app/vornmapapp.h"
#include "app/vornmapview.h"
#include "appfixture.h"
#include "paint/mapviewpainter.h"
#include "render/overlaybuilder.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int kPatternCells = 1024; // the terrain differs from cell to cell from (0, 0) to here

std::string MapScript()
{
    std::ostringstream text;
    for (int i = 0; i < 90; ++i) {
        const int x = 40 + (i * 137) % 900, y = 40 + (i * 91) % 900;
        const int w = 6 + (i * 13) % 120, h = 4 + (i * 29) % 90;
        text << (i % 3 == 0 ? "[ROOM " : "[AREA ") << (i % 4 == 0 ? "The long hall of number " : "Hall ") << i
             << "]\nCLASS=" << 1 + i % 50 << "\nRECT=" << x << ',' << y << ',' << x + w << ',' << y + h
             << '\n';
        if (i % 5 == 0)
            text << "RECT=" << x + w / 2 << ',' << y + h + 3 << ',' << x + w + 40 << ',' << y + h + 30
                 << '\n';
        // Some points lie outside the rectangles, so their icons come and go apart from them.
        text << "P=" << x + (i % 7 == 0 ? -20 : w / 2) << ',' << y + h / 2 << ",0,0\n";
    }
    text << "[MOONGATES]\n";
    for (int i = 0; i < 12; ++i)
        text << 60 + i * 83 << ',' << 90 + (i * 157) % 900 << ",0=Gate " << i << '\n';
    text << "[TELEPORTERS]\n";
    for (int i = 0; i < 40; ++i)
        text << 30 + (i * 61) % 980 << ',' << 20 + (i * 103) % 980 << ",0=" << 900 - (i * 47) % 880 << ','
             << 50 + (i * 211) % 900 << ",0=Door " << i << '\n';
    for (int i = 0; i < 12; ++i)
        text << "[LOCATION " << i + 1 << "]\nPOINT=" << 100 + i * 71 << ',' << 50 + (i * 233) % 900
             << ",0\nDESCRIPTION=Place " << i << '\n';
    text << "[EOF]\n";
    return text.str();
}

std::string WorldScript()
{
    std::ostringstream text;
    for (int i = 0; i < 400; ++i) {
        text << (i % 2 == 0 ? "[WORLDITEM 0e43]\n" : "[WORLDCHAR 0190]\n") << "SERIAL=" << std::hex
             << 0x40000000 + i << std::dec << "\nP=" << (i * 37) % 1000 << ',' << (i * 53) % 1000 << ",0\n\n";
    }
    text << "[EOF]\n";
    return text.str();
}

class ViewScrollTest : public AppTest
{
public:
    void SetUp() override
    {
        AppTest::SetUp();
        for (int tile = 1; tile <= 61; ++tile)
            m_fixture.SetRadarColor(tile, uint16_t(tile * 523 % 0x7FFF));
        for (int y = 0; y < kPatternCells; ++y)
            for (int x = 0; x < kPatternCells; ++x)
                m_fixture.SetTerrain(x, y,
                                     uint16_t(1 + (x * 5 + y * 11 + ((x >> 3) * 7 ^ (y >> 3) * 13)) % 61), 0);
        WriteClient();
        ASSERT_TRUE(Start({"--client-dir", ClientDir(), WriteMapScript("talmormap.scp", MapScript())}));
        ASSERT_TRUE(g_World.LoadWorldScript(
            WriteMapScript("talmorworld.scp", WorldScript()).toLocal8Bit().constData()));
        g_MapSettings.ShowGrid = g_MapSettings.ShowDynItems = g_MapSettings.ShowDynChars = true;
        m_frame = App().GetMainFrame();
        m_frame->resize(760, 560);
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
        View().setFocus();
        View().SetOrigin(CPointMap(256, 256), false);
        Settle();
        // Where the view lies in the window's picture.
        m_offset = Surface()->mapTo(m_frame, QPoint(0, 0));
        bool found = false;
        for (int dy = -16; dy <= 16 && !found; ++dy)
            for (int dx = -16; dx <= 16 && !found; ++dx)
                if (Differences(m_offset + QPoint(dx, dy)).empty()) {
                    m_offset += QPoint(dx, dy);
                    found = true;
                }
        ASSERT_TRUE(found) << "the view's picture is not on the screen";
    }

    CVornMapView& View() { return *App().GetView(); }
    CMapTools& Tools() { return *App().GetTools(); }
    QWidget* Surface() { return View().viewport(); }
    // Lets the view paint what it has to.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The pixels where the screen differs from the view painted afresh, as "x,y" texts (the first few).
    std::vector<std::string> Differences(const QPoint& offset)
    {
        const QImage shown =
            m_frame->screen()->grabWindow(m_frame->winId()).toImage().copy(QRect(offset, Surface()->size()));
        const QImage fresh = Surface()->grab().toImage().convertToFormat(shown.format());
        std::vector<std::string> found;
        if (shown.size() != fresh.size() || shown.depth() != 32)
            return {"the pictures differ in size or depth"};
        for (int y = 0; y < shown.height() && found.size() < 4; ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(fresh.constScanLine(y));
            for (int x = 0; x < shown.width() && found.size() < 4; ++x)
                if (a[x] != b[x])
                    found.push_back(std::to_string(x) + "," + std::to_string(y));
        }
        return found;
    }
    // After the view has painted: what differs, with the state it is in.
    void ExpectFresh(const std::string& what)
    {
        Settle();
        const std::vector<std::string> found = Differences(m_offset);
        std::string where;
        for (const std::string& pixel : found)
            where += " " + pixel;
        EXPECT_TRUE(found.empty()) << what << " at zoom " << g_MapSettings.Zoom << ", origin "
                                   << View().Origin.x << "," << View().Origin.y << ": stale pixels at"
                                   << where;
    }
    // A selected teleporter (with its link across the window), a highlighted region and a selection
    // rectangle; or none of them.
    void Select(bool on)
    {
        View().SelectTeleport(on ? g_World.FindTeleport(CPointMap(30 + 61 * 7, 20 + 103 * 7, 0, 0)) : nullptr,
                              false, false);
        ASSERT_TRUE(!on || View().SelectedTeleport != nullptr);
        View().HitObject =
            on ? g_World.FindRegion(CPointMap(40 + 4 * 137 + 2, 40 + 4 * 91 + 2, 0, 0), REGTYPE_ANY)
               : nullptr;
        View().SelStart = on ? CPointMap(300, 310) : CPointMap();
        View().SelEnd = on ? CPointMap(480, 433) : CPointMap();
        View().RefreshView();
        Settle();
    }
    void Thumb(Qt::Orientation axis, int position)
    {
        (axis == Qt::Horizontal ? View().horizontalScrollBar() : View().verticalScrollBar())
            ->setValue(position);
    }

    CMainFrame* m_frame = nullptr;
    QPoint m_offset;
    std::mt19937 m_random{7};
};

struct CMove
{
    const char* name;
    std::function<void(ViewScrollTest&)> apply;
};

} // namespace

TEST_F(ViewScrollTest, EveryStepSizeOnEitherAxisLeavesTheFreshPicture)
{
    // Whole-pixel zooms keep the shifted picture; 48 repaints it all.
    for (int zoom : {32, 64, 48, 256}) {
        View().SetZoom(zoom);
        for (bool selected : {false, true}) {
            Select(selected);
            // Every step of up to 9 blocks, some longer ones, and those about a page long (the
            // longest that keeps part of the picture, and a page, which keeps nothing).
            std::vector<int> steps = {8, 16, 24, 32, 40, 48, 56, 64, 72, 120, 200};
            for (int page : {View().ViewWidth, View().ViewHeight})
                steps.insert(steps.end(), {page - 16, page - 8, page, page + 8});
            for (int cells : steps) {
                for (Qt::Orientation axis : {Qt::Horizontal, Qt::Vertical}) {
                    for (int sign : {1, -1}) {
                        View().SetOrigin(CPointMap(400, 400), false);
                        Settle();
                        const int from = 400;
                        Thumb(axis, from + sign * cells);
                        ExpectFresh(std::to_string(sign * cells) + " cells " +
                                    (axis == Qt::Horizontal ? "across" : "down") +
                                    (selected ? ", selected" : ""));
                    }
                }
                // Both axes at once, as a smooth move to a centre does.
                View().SetOrigin(CPointMap(400, 400), false);
                Settle();
                View().SetCenter(
                    CPointMap(400 + cells + View().ViewWidth / 2, 400 - cells + View().ViewHeight / 2), true);
                ExpectFresh(std::to_string(cells) + " cells on both axes" + (selected ? ", selected" : ""));
            }
        }
    }
}

TEST_F(ViewScrollTest, TheWindowShowsThePictureAnImageOfTheViewGets)
{
    // The window is painted straight into its pixels where it can; an image of the view is painted
    // through an image painter of its own: both must show the same, whole and after a step.
    for (int zoom : {32, 64, 48}) {
        View().SetZoom(zoom);
        Select(true);
        for (int step : {0, 8}) {
            View().SetOrigin(CPointMap(400 + step, 400), step != 0);
            Settle();
            const QImage shown = m_frame->screen()
                                     ->grabWindow(m_frame->winId())
                                     .toImage()
                                     .copy(QRect(m_offset, Surface()->size()))
                                     .convertToFormat(QImage::Format_RGB32);
            QImage image(Surface()->size(), QImage::Format_RGB32);
            image.fill(Qt::magenta);
            {
                CDisplayList overlays;
                COverlayBuilder(g_World).Build(overlays, View());
                QPainter painter(&image);
                painter.setFont(App().GetLabelFont());
                PaintMapView(painter, View(), image.rect(), &overlays, &App().GetClassIconList());
            }
            int differ = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    differ += shown.pixel(x, y) != image.pixel(x, y);
            EXPECT_EQ(differ, 0) << "zoom " << zoom << ", step " << step;
        }
    }
}

TEST_F(ViewScrollTest, BurstsOfMovesBeforeOnePaintLeaveTheFreshPicture)
{
    const CMove moves[] = {
        {"Left", [](ViewScrollTest&) { QTest::keyClick(CVornMapView::Get(), Qt::Key_Left); }},
        {"Right", [](ViewScrollTest&) { QTest::keyClick(CVornMapView::Get(), Qt::Key_Right); }},
        {"Up", [](ViewScrollTest&) { QTest::keyClick(CVornMapView::Get(), Qt::Key_Up); }},
        {"Down", [](ViewScrollTest&) { QTest::keyClick(CVornMapView::Get(), Qt::Key_Down); }},
        {"PageUp", [](ViewScrollTest&) { QTest::keyClick(CVornMapView::Get(), Qt::Key_PageUp); }},
        {"PageDown", [](ViewScrollTest&) { QTest::keyClick(CVornMapView::Get(), Qt::Key_PageDown); }},
        {"Home", [](ViewScrollTest&) { QTest::keyClick(CVornMapView::Get(), Qt::Key_Home); }},
        {"End", [](ViewScrollTest&) { QTest::keyClick(CVornMapView::Get(), Qt::Key_End); }},
        {"page left",
         [](ViewScrollTest&) {
             CVornMapView::Get()->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
         }},
        {"page right",
         [](ViewScrollTest&) {
             CVornMapView::Get()->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
         }},
        {"thumb across",
         [](ViewScrollTest& test) { test.Thumb(Qt::Horizontal, 200 + 8 * int(test.m_random() % 80)); }},
        {"thumb down",
         [](ViewScrollTest& test) { test.Thumb(Qt::Vertical, 200 + 8 * int(test.m_random() % 80)); }},
        // What changes the overlays between a move and its paint.
        {"select a cell",
         [](ViewScrollTest& test) {
             const CPointMap centre = CVornMapView::Get()->GetCenter();
             test.Tools().SelectCell(
                 CPointMap(centre.x + int(test.m_random() % 64), centre.y - int(test.m_random() % 64), 0, 0));
         }},
        {"grid", [](ViewScrollTest&) { CVornMapView::Get()->OnShowCommand(Cmd::ShowGrid); }},
        {"centre",
         [](ViewScrollTest& test) {
             CVornMapView& view = *CVornMapView::Get();
             view.SetCenter(CPointMap(view.GetCenter().x + 8 * (int(test.m_random() % 21) - 10),
                                      view.GetCenter().y + 8 * (int(test.m_random() % 21) - 10)),
                            true);
         }},
    };
    const auto named = [&moves](const char* name) -> const CMove& {
        for (const CMove& move : moves)
            if (std::string(name) == move.name)
                return move;
        throw std::invalid_argument(name);
    };
    // Bursts given move by move: a key held down for pages, and changes of the overlays after
    // moves; then bursts of random moves, of the arrow keys first, then of every kind.
    const std::vector<std::vector<const char*>> given = {
        std::vector<const char*>(20, "PageUp"),
        std::vector<const char*>(20, "PageDown"),
        {"Right", "grid"},
        {"Down", "select a cell"},
        {"Left", "Up", "grid", "Right"},
        {"Right", "Down", "select a cell", "grid"},
        {"page right", "Left", "grid"},
    };
    for (int zoom : {32, 64, 48}) {
        View().SetZoom(zoom);
        for (int trial = 0; trial < 30; ++trial) {
            Select(trial % 3 == 1);
            View().SetOrigin(CPointMap(300 + 8 * (trial % 5), 280 + 16 * (trial % 3)), false);
            Settle();
            std::vector<const CMove*> burst;
            if (size_t(trial) < given.size()) {
                for (const char* name : given[size_t(trial)])
                    burst.push_back(&named(name));
            } else {
                for (int i = 0, length = 2 + int(m_random() % 18); i < length; ++i)
                    burst.push_back(&moves[trial < 14 ? m_random() % 4 : m_random() % std::size(moves)]);
            }
            std::string names;
            for (const CMove* move : burst) {
                names += std::string(" ") + move->name;
                move->apply(*this);
            }
            ExpectFresh("trial " + std::to_string(trial) + ":" + names);
        }
    }
}

TEST_F(ViewScrollTest, AStepPaintsTheStripThatComesIntoViewAndWhatTheStepChanges)
{
    // The parts the view is asked to paint, step by step.
    struct CPaintRecorder : QObject
    {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } recorder;
    Surface()->installEventFilter(&recorder);
    const auto area = [](const QRegion& region) {
        int pixels = 0;
        for (const QRect& rect : region)
            pixels += rect.width() * rect.height();
        return pixels;
    };
    const int width = Surface()->width(), height = Surface()->height();
    struct CCase
    {
        int zoom;
        bool overlays;
        Qt::Key key;
        QRect strip; // what comes into view; empty: the whole view is painted
    };
    const CCase cases[] = {
        {32, false, Qt::Key_Right, QRect(width - 8, 0, 8, height)},
        {32, false, Qt::Key_Left, QRect(0, 0, 8, height)},
        {32, false, Qt::Key_Down, QRect(0, height - 8, width, 8)},
        {64, false, Qt::Key_Up, QRect(0, 0, width, 16)},
        {32, true, Qt::Key_Right, QRect(width - 8, 0, 8, height)},
        {64, true, Qt::Key_Down, QRect(0, height - 16, width, 16)},
        {48, false, Qt::Key_Right, QRect()},
    };
    for (const CCase& c : cases) {
        g_MapSettings.ShowGrid = g_MapSettings.ShowRegions = g_MapSettings.ShowRLabel =
            g_MapSettings.ShowRIcons = g_MapSettings.ShowTeleports = g_MapSettings.ShowDynItems =
                g_MapSettings.ShowDynChars = c.overlays;
        View().SetZoom(c.zoom);
        View().SetOrigin(CPointMap(400, 400), false);
        Settle();
        recorder.painted = QRegion();
        QTest::keyClick(&View(), c.key);
        Settle();
        const QRegion expected = c.strip.isEmpty() ? QRegion(Surface()->rect()) : QRegion(c.strip);
        EXPECT_TRUE((expected - recorder.painted).isEmpty())
            << "zoom " << c.zoom << ": what came into view was not painted";
        if (c.overlays)
            EXPECT_LT(area(recorder.painted), width * height / 10)
                << "zoom " << c.zoom << " with every layer";
        else
            EXPECT_EQ(recorder.painted, expected) << "zoom " << c.zoom;
    }
    Surface()->removeEventFilter(&recorder);
}
