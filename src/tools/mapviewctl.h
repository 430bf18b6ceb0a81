// The "View Controls" tool window: one bar sets the view's zoom, the other the height clip ClipZ,
// whose value is shown beside it. It keeps no state: the values live in g_MapSettings.
#pragma once

#include <QDialog>

class QLineEdit;
class QScrollBar;
class CMapViewCtlTarget;

class CMapViewCtl : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 243;
    static constexpr int kZoomBarId = 2305;
    static constexpr int kClipEditId = 2318;
    static constexpr int kClipBarId = 2319;

    // The requests a scroll bar makes.
    enum class EScrollRequest
    {
        LineLeft,
        LineRight,
        PageLeft,
        PageRight,
        ThumbTrack,    // the thumb is being dragged to a position
        ThumbPosition, // the thumb was released at a position
        FarLeft,
        FarRight,
        EndScroll,
    };

    explicit CMapViewCtl(CMapViewCtlTarget& target, QWidget* parent = nullptr);

    // Puts the zoom bar at Zoom / 16 when the window is open.
    void SetZoomBar();

    void OnZoomBarRequest(EScrollRequest request, int position = 0);
    void OnClipBarRequest(EScrollRequest request, int position = 0);

    QScrollBar* GetZoomBar() const { return m_pZoomBar; }
    QScrollBar* GetClipBar() const { return m_pClipBar; }
    QLineEdit* GetClipEdit() const { return m_pClipEdit; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ConnectBar(QScrollBar* bar, void (CMapViewCtl::*handler)(EScrollRequest, int));
    void ShowClip();

    CMapViewCtlTarget& m_Target;
    QScrollBar* m_pZoomBar = nullptr;
    QScrollBar* m_pClipBar = nullptr;
    QLineEdit* m_pClipEdit = nullptr;
};
