// Scrolling the map view of a 1920 x 1080 window with the arrow keys, on the off-screen platform:
// each step moves the window's contents and paints the strip that comes into view. The floor is a
// minimal widget that does the same: it moves its contents by the same 8 pixels and paints the new
// strip from a picture made beforehand, kept in the window's own pixel format so that painting is a
// copy (Qt draws a 5-5-5 picture by converting it on its threads, several times slower). Both take
// the same key events and the same event loop, and end with their pixels in the window's backing
// store, flushed the same way.
#include "bench_client.h"
#include "bench_world.h"

#include "app/vornmapview.h"
#include "clientdata/mapblockcache.h"
#include "world/cworldmodel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

#include <cstdio>

namespace {

constexpr int STEPS = 60; // each way
constexpr int ROUNDS = 7;

// Counts the paints a widget gets, so that a step that painted nothing is caught.
class CPaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }
    int m_paints = 0;
};

// The floor's widget: its contents are a window on a picture of the map.
class CMinimalScroller : public QWidget
{
public:
    explicit CMinimalScroller(const QImage& picture) : m_picture(picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        int step = event->key() == Qt::Key_Right ? 8 : event->key() == Qt::Key_Left ? -8 : 0;
        m_x += step;
        scroll(-step, 0);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.drawImage(event->rect(), m_picture, event->rect().translated(m_x, 0));
    }

private:
    QImage m_picture;
    int m_x = STEPS * 8; // the picture reaches that far to both sides
};

// Seconds per step of `steps` presses of Right then as many of Left, each handled by the event loop.
double SecondsPerStep(QWidget& target, QWidget& painted, int& paintsShort)
{
    CPaintCounter counter;
    painted.installEventFilter(&counter);
    double best = 1e30;
    for (int round = 0; round < ROUNDS; ++round) {
        counter.m_paints = 0;
        double seconds = bench::Seconds([&] {
            for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
                for (int step = 0; step < STEPS; ++step) {
                    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                    QApplication::sendEvent(&target, &press);
                    QApplication::processEvents();
                }
            }
        });
        best = std::min(best, seconds / (2 * STEPS));
        paintsShort = std::max(paintsShort, 2 * STEPS - counter.m_paints);
    }
    painted.removeEventFilter(&counter);
    return best;
}

bool ShowAndWait(QWidget& widget)
{
    widget.show();
    for (int i = 0; i < 100 && !(widget.windowHandle() && widget.windowHandle()->isExposed()); ++i)
        QApplication::processEvents();
    QApplication::processEvents();
    return widget.windowHandle() && widget.windowHandle()->isExposed();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!bench::OpenDemoClient("scroll"))
        return 1;
    g_pLog = new bench::CCountingLog; // never deleted: the world model may log while it goes at exit
    g_MapSettings = CMapSettings();

    CVornMapView view;
    view.resize(bench::SCREEN_WIDTH, bench::SCREEN_HEIGHT);
    if (!ShowAndWait(view))
        return 1;
    // The viewport, not the window with its scroll bars, is 1920 x 1080.
    QSize bars = view.size() - view.viewport()->size();
    view.resize(bench::SCREEN_WIDTH + bars.width(), bench::SCREEN_HEIGHT + bars.height());
    QApplication::processEvents();
    view.SetOrigin(CPointMap(1400, 1500), false);
    view.viewport()->repaint();

    // The floor's picture: the view's map drawn wide enough for every step.
    CMapViewState wide;
    wide.Resize(ViewSizeKind::Restored, bench::SCREEN_WIDTH + 2 * STEPS * 8, bench::SCREEN_HEIGHT);
    wide.SetOrigin(CPointMap(1400 - STEPS * 8, 1500), false);
    CGRect whole(0, 0, wide.ClientWidth, wide.ClientHeight);
    int rowBytes = FillMapImage(whole, wide.MapImage.GetPixels(), wide.MapImage.GetCapacity(), wide.Origin.x,
                                wide.Origin.y, wide.ViewWidth, wide.ViewHeight);
    QImage picture(reinterpret_cast<const uchar*>(wide.MapImage.GetPixels()), wide.ClientWidth, wide.ClientHeight,
                   rowBytes, QImage::Format_RGB555);
    CMinimalScroller minimal(picture.convertToFormat(QImage::Format_RGB32));
    minimal.resize(bench::SCREEN_WIDTH, bench::SCREEN_HEIGHT);
    if (!ShowAndWait(minimal))
        return 1;
    minimal.repaint();

    int paintsShort = 0;
    double floor = 1e30, step = 1e30;
    for (int run = 0; run < 3; ++run) {
        floor = std::min(floor, SecondsPerStep(minimal, minimal, paintsShort));
        step = std::min(step, SecondsPerStep(view, *view.viewport(), paintsShort));
    }
    // With the demo map script's regions, teleporters and labels over the map.
    std::string script = bench::DataDir("TM_DEMO_DIR", "build/demo") + "/talmormap.scp";
    bool loaded = g_World.LoadMapScript(script.c_str());
    view.viewport()->repaint();
    double overlays = SecondsPerStep(view, *view.viewport(), paintsShort);

    std::printf("viewport %d x %d at zoom 32, %d steps of 8 pixels each way\n", view.viewport()->width(),
                view.viewport()->height(), STEPS);
    if (paintsShort > 0 || !loaded) {
        std::fprintf(stderr, "scroll: %d steps painted nothing, or the map script did not load\n", paintsShort);
        return 1;
    }
    bench::PrintTime("floor: minimal widget, per step", floor);
    bench::PrintTime("map view, per step", step);
    bench::PrintTime("map view with the demo map script, per step", overlays);
    std::printf("%-44s %10.1f\n", "floor: steps per second", 1.0 / floor);
    std::printf("%-44s %10.1f\n", "map view: steps per second", 1.0 / step);
    std::printf("%-44s %10.2f\n", "with the demo map script: ratio", overlays / floor);
    bench::PrintRatio("scroll", step / floor, 1.1);
    return 0;
}
