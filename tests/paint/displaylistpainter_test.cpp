#include "paint/displaylistpainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage Draw(const CDisplayList& list, QColor background = Qt::black)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    PaintDisplayList(painter, list, nullptr);
    return image;
}

// The pixels of a row or column that are not the background, as a string of '#' and '.'.
std::string Row(const QImage& image, int y, int from, int to)
{
    std::string text;
    for (int x = from; x < to; ++x)
        text += image.pixel(x, y) == qRgb(0, 0, 0) ? '.' : '#';
    return text;
}

} // namespace

TEST(DisplayListPainterTest, FramesLieInsideTheirRectangleAndLinesLeaveOutTheirEnd)
{
    // A 9 x 9 marker with a horizontal line through its middle row, as at zoom 256.
    CDisplayList list;
    list.AddLine(10, 14, 19, 14, DisplayColor::White);
    list.AddFrame(CGRect(10, 10, 19, 19), DisplayColor::HighlightText);
    QImage image = Draw(list);
    EXPECT_EQ(Row(image, 10, 9, 20), ".#########.");
    EXPECT_EQ(Row(image, 11, 9, 20), ".#.......#.");
    EXPECT_EQ(Row(image, 14, 9, 20), ".#########.");
    EXPECT_EQ(Row(image, 18, 9, 20), ".#########.");
    EXPECT_EQ(Row(image, 19, 9, 20), "...........");

    CDisplayList line;
    line.AddLine(0, 0, 5, 0, DisplayColor::White);
    EXPECT_EQ(Row(Draw(line), 0, 0, 7), "#####..");
}

TEST(DisplayListPainterTest, AFocusRectangleDrawnTwiceIsGone)
{
    CDisplayList list;
    list.AddFocusRect(CGRect(5, 5, 30, 20));
    QImage once = Draw(list, QColor(10, 100, 200));
    EXPECT_NE(once.pixel(5, 5), qRgb(10, 100, 200));
    EXPECT_EQ(once.pixel(15, 12), qRgb(10, 100, 200)); // only the outline

    list.AddFocusRect(CGRect(5, 5, 30, 20));
    QImage twice = Draw(list, QColor(10, 100, 200));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(twice.pixel(x, y), qRgb(10, 100, 200)) << x << "," << y;
}

namespace {

// The list painted into a 32-bit image (straight into its pixels) and into a 24-bit one (through the
// painter's own calls), shifted and clipped alike.
std::pair<QImage, QImage> DrawBothWays(const CDisplayList& list, QPoint shift, QRect clip)
{
    QImage fast(120, 300, QImage::Format_RGB32);
    QImage plain(120, 300, QImage::Format_RGB888);
    for (QImage* image : {&fast, &plain}) {
        image->fill(QColor(20, 40, 60));
        QPainter painter(image);
        painter.translate(shift);
        if (!clip.isNull())
            painter.setClipRect(clip);
        PaintDisplayList(painter, list, nullptr);
    }
    return {fast, plain.convertToFormat(QImage::Format_RGB32)};
}

} // namespace

TEST(DisplayListPainterTest, ThePixelPathPaintsWhatThePainterPaints)
{
    CDisplayList list;
    list.AddLine(5, 5, 14, 14, DisplayColor::White); // the four diagonals of markers at zoom 256
    list.AddLine(30, 5, 21, 14, DisplayColor::White);
    list.AddLine(5, 30, 14, 21, DisplayColor::White);
    list.AddLine(30, 30, 21, 21, DisplayColor::White);
    list.AddLine(40, 2, 40, 290, DisplayColor::HighlightText); // across every band
    list.AddLine(2, 50, 110, 50, DisplayColor::White);
    list.AddFrame(CGRect(50, 10, 59, 19), DisplayColor::HighlightItem);
    list.AddFrame(CGRect(3, 33, 117, 97), DisplayColor::Desktop); // taller than a band
    list.AddFrame(CGRect(70, 10, 72, 12), DisplayColor::HighlightText);
    list.AddText(62, 22, "Plot 1.2", DisplayColor::White);
    list.AddFrame(CGRect(64, 24, 80, 30), DisplayColor::Desktop); // over the text: order counts
    list.AddText(10, 120, "Low", DisplayColor::HighlightText);
    list.AddText(-30, 150, "The long hall of number 44, cut on both sides", DisplayColor::White);
    // Marks of every direction as zoom 32, 48 and 256 make them, some on the edges of bands and of
    // the clip, one over another.
    const CGRect marks[] = {{60, 100, 62, 102}, {64, 126, 67, 128}, {70, 127, 72, 130}, {80, 190, 89, 199},
                            {90, 250, 99, 259}, {9, 19, 12, 21},    {85, 193, 87, 195}, {110, 62, 119, 71}};
    for (int dir = DIR_N; dir <= DIR_NW; ++dir) {
        for (size_t i = 0; i < std::size(marks); ++i) {
            int dx = int(i) % 3 - 1, dy = dir * 3 - 10;
            CGRect mark(marks[i].left + dx, marks[i].top + dy, marks[i].right + dx, marks[i].bottom + dy);
            list.AddMark(mark, i % 2 ? DisplayColor::HighlightText : DisplayColor::Desktop, DIR_TYPE(dir));
        }
    }
    // Lines from a bottom corner take in the row below the frame: here the first row of a band.
    list.AddMark(CGRect(20, 62, 22, 64), DisplayColor::Desktop, DIR_NE);
    list.AddMark(CGRect(24, 126, 26, 128), DisplayColor::Desktop, DIR_SW);
    list.AddFocusRect(CGRect(10, 40, 90, 195));
    // A teleporter's link: a line of any slope, drawn by the painter on this thread.
    CDisplayList linked = list;
    linked.AddLine(60, 60, 100, 75, DisplayColor::White);
    struct Case
    {
        QPoint shift;
        QRect clip;
    };
    for (const CDisplayList* drawn : {&list, &linked}) {
        for (Case c : {Case{{0, 0}, {}}, Case{{-7, 5}, {}}, Case{{3, -2}, QRect(10, 20, 60, 170)}}) {
            SCOPED_TRACE(drawn == &linked ? "with the link" : "without the link");
            auto [fast, plain] = DrawBothWays(*drawn, c.shift, c.clip);
            int differ = 0;
            for (int y = 0; y < fast.height(); ++y)
                for (int x = 0; x < fast.width(); ++x)
                    differ += fast.pixel(x, y) != plain.pixel(x, y);
            EXPECT_EQ(differ, 0) << "shift " << c.shift.x() << "," << c.shift.y();
            EXPECT_NE(fast, DrawBothWays(CDisplayList(), c.shift, c.clip).first) << "something was drawn";
        }
    }
}
