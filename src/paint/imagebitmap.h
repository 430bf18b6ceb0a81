// A ready-made picture with its size, drawn stretched onto a window (the World Map window shows the
// whole world this way).
#pragma once

#include <QImage>

class QPainter;

class CImageBitmap
{
public:
    CImageBitmap() = default;

    // Takes the picture in place of the current one. A null picture, or one without a size, leaves
    // the bitmap empty and answers false.
    bool Attach(const QImage& picture);
    void Destroy();

    bool IsEmpty() const { return m_Picture.isNull(); }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }

    // Copies the whole picture onto the destination rectangle, scaled without smoothing. An empty
    // bitmap draws nothing.
    void DrawStretched(QPainter& painter, int width, int height, int x, int y) const;

private:
    QImage m_Picture;
    int m_iWidth = 0;
    int m_iHeight = 0;
};
