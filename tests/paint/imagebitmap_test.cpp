/*
 * Checks a bitmap that takes over a picture, reports its size and draws it stretched, including
 * how it behaves while it holds none.
 */
#include "paint/imagebitmap.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(ImageBitmapTest, AttachTakesAPictureWithItsSizeAndRefusesNone)
{
    CImageBitmap bitmap;
    EXPECT_TRUE(bitmap.IsEmpty());
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    EXPECT_TRUE(bitmap.Attach(picture));
    EXPECT_EQ(bitmap.GetWidth(), 4);
    EXPECT_EQ(bitmap.GetHeight(), 2);

    // None in its place destroys the old picture too.
    EXPECT_FALSE(bitmap.Attach(QImage()));
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_EQ(bitmap.GetWidth(), 0);
}

TEST(ImageBitmapTest, DrawsStretchedWithoutSmoothingAndEmptyDrawsNothing)
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    CImageBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(picture));

    QImage window(20, 10, QImage::Format_RGB32);
    window.fill(Qt::white);
    QPainter painter(&window);
    // Smoothing is switched on beforehand; the hard edge between red and blue below shows that the
    // stretched drawing does not use it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Two pixels stretched to 16 x 8 at (2, 1) become two 8 x 8 squares: red in columns 2 to 9,
    // blue in 10 to 17, both in rows 1 to 8.
    bitmap.DrawStretched(painter, 16, 8, 2, 1);
    CImageBitmap().DrawStretched(painter, 20, 10, 0, 0);
    painter.end();
    EXPECT_EQ(window.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(window.pixel(2, 1), qRgb(255, 0, 0));
    EXPECT_EQ(window.pixel(9, 8), qRgb(255, 0, 0));
    EXPECT_EQ(window.pixel(10, 8), qRgb(0, 0, 255));
    EXPECT_EQ(window.pixel(17, 8), qRgb(0, 0, 255));
    EXPECT_EQ(window.pixel(18, 9), qRgb(255, 255, 255));
}
