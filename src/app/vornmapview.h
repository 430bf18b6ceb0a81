// The map view: the window that shows the world at the zoom, with scroll bars, the navigation keys,
// the periodic purge of unused map blocks, the Show toggles and the mouse: picking, the selection
// rectangle, dragging region edges, corners and points and teleporter ends (each drag one edit on
// the document's undo stack), the right-button menu and the view's commands. Its geometry, image
// and selection live in CMapViewState below; this class is the window's side of them.
#pragma once

#include "render/hittest.h"
#include "render/mapviewstate.h"
#include "world/cworldobserver.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QPoint>
#include <QTimer>
#include <memory>

class CMapViewRenderer;

class CMainFrame;
class CRegionLabel;
class QFocusEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QWheelEvent;

class CVornMapView : public QAbstractScrollArea, public CMapViewState, public CWorldObserver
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

    // The view's commands on the frame: 255, 245, 253, 246, 247 and their enable rules, with those
    // of 220, 221 and 222, which act on the view's selection.
    void RegisterCommands(CMainFrame& frame);
    // Whether the selection spans more than one point (Zoom Select, Add Room / Area Region).
    bool HasAreaSelection() const;

    // The selected teleporter: the teleport dialogs are told (TeleportSelected) and the view
    // repainted. Nothing when it is already selected, unless forced.
    void SelectTeleport(CTeleport* teleport, bool tellList, bool force);
    // The region tree and the region edit dialog show the region (RegionSelected).
    void SelectRegion(CRegionLabel* region);
    // Zoom Select: the zoom that fits the selection into the window, centred on it.
    void OnZoomSelect();

    // The right-button menu at a client point, as built for it (tests look at it); owned by the
    // caller.
    QMenu* BuildPopupMenu();

signals:
    // The teleport dialogs follow the selected teleporter: the list selects it when tellList, the
    // edit dialog shows it when it is open or when forced.
    void TeleportSelected(CTeleport* teleport, bool tellList, bool force);
    // The region tree selects the region and the region edit dialog shows it.
    void RegionSelected(CRegionLabel* region);
    // A rectangle of the region was dragged to a new place (the region dialog reloads it).
    void RegionRectDragged(CRegionLabel* region, int index);
    // The selection or the current point moved (a press, a drag step, a release, a right click):
    // enable states that depend on them, and the dialogs' buttons, follow.
    void SelectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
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

    // The world's edits: what they touch is repainted, and what the view holds of a deleted
    // object is let go.
    void OnMapScriptClearing() override;
    void OnWorldObjectsClearing() override;
    void OnRegionCreated(CRegionLabel& region) override;
    void OnRegionDeleting(CRegionLabel& region) override;
    void OnRegionChanged(CRegionLabel& region) override;
    void OnTeleportCreated(CTeleport& teleport) override;
    void OnTeleportDeleting(CTeleport& teleport) override;
    void OnTeleportChanged(CTeleport& teleport) override;

private:
    void OnScrollAction(ScrollAxis axis, int action);
    void OnScrollReleased(ScrollAxis axis);
    void OnScrollValue(ScrollAxis axis, int value);

    // The font the region labels are written in.
    QFont LabelFont() const;
    // The map cell under a client pixel, clamped to the map.
    CPointMap ClampedPoint(const QPoint& pixel) const;
    // The cell of a press or release with the height seen there (0 when none).
    CPointMap PickedPoint(const QPoint& pixel) const;
    // The hit test of a press or of a move without a drag; a region that becomes or stops being
    // the hit object is repainted, since its frames are drawn highlighted while it is.
    ViewCursor HitRegionOrObject(const QPoint& pixel, const CPointMap& point);
    // The step shared by press, drag moves and release.
    void DragUpdate(const QPoint& pixel);
    // A drag moved the mouse beyond the window: one line towards it.
    void AutoScroll();
    // The edit a finished drag makes, pushed onto the document's undo stack.
    void ApplyDrag();
    void ShowCursor(int cursor);
    void ShowStatusFor(const QPoint& pixel, const CPointMap& point);
    void ZoomAroundMouse(int steps, const QPoint& pixel);

    QTimer m_PurgeTimer;
    std::unique_ptr<CMapViewRenderer> m_pRenderer;
    QTimer m_AutoScrollTimer; // repeats the step while a drag holds the mouse beyond the window
    QPoint m_LastMouse;       // client pixel of the last mouse event of a drag
    QPoint m_PressPixel;
    bool m_bDragMoved = false; // the mouse left the press pixel: only then does a drag edit
    int m_DragSideX = 1; // the side of SelStart that SelEnd started on, per axis: -1 or +1
    int m_DragSideY = 1;
    // What the wheel does now, and the part of a step its last turns left over.
    enum class WheelUse
    {
        Vertical,
        Horizontal,
        Zoom
    };
    WheelUse m_WheelUse = WheelUse::Vertical;
    int m_nWheelRest = 0;
};
