// The map view: the window that shows the world at the zoom, with scroll bars, the navigation keys,
// the periodic purge of unused map blocks and the Show toggles. Its geometry, image and selection
// live in CMapViewState below; this class is the window's side of them.
#pragma once

#include "render/mapviewstate.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QTimer>
#include <memory>

class CMapViewRenderer;

class QKeyEvent;
class QPaintEvent;
class QResizeEvent;
class QWheelEvent;

class CVornMapView : public QAbstractScrollArea, public CMapViewState
{
    Q_OBJECT

public:
    // The view timer purges map blocks not used for PURGE_AGE_MS every PURGE_PERIOD_MS.
    static constexpr int PURGE_PERIOD_MS = 5000;
    static constexpr int PURGE_AGE_MS = 10000;

    // The one view of the program; it makes itself the program-wide view.
    explicit CVornMapView(QWidget* parent = nullptr);
    ~CVornMapView() override;

    // The program-wide view, or nullptr while there is none.
    static CVornMapView* Get();

    // The cursor over objects, region points and region icons (cursor 113).
    QCursor ObjectCursor;

    // The twelve Show toggles flip their setting and repaint the map; "Sextant Readings" (248) flips
    // the form of the point texts. Answers true for these, false for any other command id.
    bool OnShowCommand(int id);

    // Repaints the whole map (after ClipZ or another drawing setting changed).
    void RefreshView();

    // The view timer's tick: purges the map blocks not used for PURGE_AGE_MS.
    void OnPurgeTimer();

    // Ends a running drag without applying it: the capture is released, the mouse mode is idle
    // again and the arrow shows. Nothing happens while no drag runs.
    void CancelMode();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The view moves its contents itself (OnScroll), not through the scroll area.
    void scrollContentsBy(int dx, int dy) override;

    bool HasMainWindow() const override;
    void SetScrollBars(int pageX, int pageY, int rangeX, int rangeY) override;
    void SetScrollPositions(int x, int y) override;
    void SetStatusText(const char* text) override;
    void InvalidateView() override;
    void InvalidateRect(const CGRect& pixels) override;
    void ScrollContents(int dx, int dy) override;
    void OnZoomChanged() override;
    void SendClientPosition(const CPointMap& point) override;

private:
    void OnScrollAction(ScrollAxis axis, int action);
    void OnScrollReleased(ScrollAxis axis);

    QTimer m_PurgeTimer;
    std::unique_ptr<CMapViewRenderer> m_pRenderer;
};
