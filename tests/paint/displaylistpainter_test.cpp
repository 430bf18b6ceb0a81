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
