// File > "Export Picture...": a PNG of the visible view, or of the selection when there is one, at
// 1 to 8 pixels per cell, with the layers now shown. The picture is painted band by band under a
// progress dialog that can cancel it; one beyond the picture limit is refused with a message.
#pragma once

#include "foundation/cgrect.h"

#include <QDialog>

class CVornMapView;
class QButtonGroup;
class QLabel;
class QSpinBox;

class CExportPictureDialog : public QDialog
{
    Q_OBJECT

public:
    // Offers the visible cells and, when `selection` is not empty, the selected ones (chosen first).
    CExportPictureDialog(const CGRect& visible, const CGRect& selection, int pixelsPerCell,
                         QWidget* parent = nullptr);

    CGRect GetCells() const;
    int GetPixelsPerCell() const;

private:
    void UpdateSize();

    CGRect m_visible;
    CGRect m_selection;
    QButtonGroup* m_pArea = nullptr;
    QSpinBox* m_pPixelsPerCell = nullptr;
    QLabel* m_pSize = nullptr;
    QWidget* m_pOk = nullptr;
};

// The cells the view's window shows (a cell cut by its edge counts), clipped to the map.
CGRect GetVisibleCells(const CVornMapView& view);
// The selection's rectangle as the view frames it, clipped to the map; empty for a single point.
CGRect GetSelectedCells(const CVornMapView& view);

// The command: the dialog, the file name, the picture and its file.
void ExportPicture(CVornMapView& view, QWidget* parent);
