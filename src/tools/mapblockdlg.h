// The "Block Statics" window: the raw contents of the map block under the view's current point,
// its 64 terrain cells and its statics with their tile names, with the rows of the point's cell
// selected. It only shows; the view refreshes it at every press, drag step and release.
#pragma once

#include "foundation/cpointmap.h"

#include <QDialog>

class QLabel;
class QListWidget;

class CMapBlockDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 241;
    static constexpr int kCoordinatesId = 2205;
    static constexpr int kMapHeaderId = 2207;
    static constexpr int kStaticHeaderId = 2208;
    static constexpr int kStaticsId = 2209;
    static constexpr int kTerrainId = 2264;

    explicit CMapBlockDlg(QWidget* parent = nullptr);

    // Refills the window for the point; does nothing while the window is closed. A block that
    // cannot be loaded changes only the coordinates (height 0).
    void ShowBlock(const CPointMap& point);

    QListWidget* GetTerrainList() const { return m_pTerrain; }
    QListWidget* GetStaticsList() const { return m_pStatics; }
    QString GetCoordinatesText() const;
    QString GetHeaderText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_pCoordinates = nullptr;
    QLabel* m_pMapHeader = nullptr;
    QLabel* m_pStaticHeader = nullptr;
    QListWidget* m_pTerrain = nullptr;
    QListWidget* m_pStatics = nullptr;
};
