// Printing of the map view: the picture as the view shows it (terrain and overlays, painted by the
// view's own paint code), scaled to fit the page, with the map area and the scale in a footer.
// The printer's settings (Print Setup) last for the run.
#pragma once

#include <QPrinter>
#include <QString>

class CMapViewState;
class QWidget;

class CViewPrinter
{
public:
    explicit CViewPrinter(QWidget& owner);

    // File > Print: the print dialog, then the page.
    void Print();
    // File > Print Preview: the page in the preview window.
    void PrintPreview();
    // File > Print Setup: paper, orientation and margins for the next prints.
    void PrintSetup();

    // Sizes and places the print preview window: most of the owner's size, over the owner, on
    // the owner's screen.
    static void FitPreview(QWidget& preview, const QWidget& owner);
    // Paints the view onto one page of the printer (or of a PDF writer).
    void PaintPage(QPagedPaintDevice& printer) const;
    // "Map 100,200 to 740,680 (640 x 480 cells) - zoom 32 - 1 cell = 0.35 mm" for the part of the
    // map the view shows, printed at mmPerCell.
    static QString FooterText(const CMapViewState& view, double mmPerCell);

    QPrinter& GetPrinter() { return m_Printer; }

private:
    QWidget& m_Owner;
    QPrinter m_Printer;
};
