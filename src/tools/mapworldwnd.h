// The "World Map" window: the whole world stretched to the window, the sextant grid over it when
// the grid is on, and an inverted rectangle where the map view is. A click centres the view there.
// The picture is made from the client files (CWorldPicture); until it is ready the window says
// "Building...", and the grid, the marker and the click work all the same.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

class CMapToolTarget;

class CMapWorldWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCommandId = 242;

    CMapWorldWnd(CMapToolTarget& target, QWidget* parent = nullptr);

    // The picture, once it is made; the window keeps a copy.
    void SetPicture(const QImage& picture);
    bool HasPicture() const { return !m_Picture.isNull(); }

    // The view moved or was resized: the marker follows (nothing while the window is closed).
    void MoveMarker();
    // The marker for the view's present position at the window's size: Origin x * W / 6144 and so on.
    QRect GetMarkerRect() const;

    // A left press at pixel (px, py) centres the view on (px * 6144 / W, py * 4096 / H), telling a
    // linked game client.
    void OnLeftPress(int px, int py);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CMapToolTarget& m_Target;
    QImage m_Picture;
};
