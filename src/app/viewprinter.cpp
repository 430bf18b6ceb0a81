/*
 * Prints the visible map. Both the print dialog and the preview end in PaintPage, which renders
 * the view's viewport scaled onto one page and writes FooterText below it. All dialogs work on the
 * one m_Printer, so what is chosen in one holds for the next. The footer takes its zoom from
 * g_MapSettings and its origin and size from the view.
 */
#include "app/viewprinter.h"

#include "app/vornmapview.h"
#include "foundation/mapconst.h"
#include "world/mapsettings.h"

#include <QFontMetrics>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <algorithm>

CViewPrinter::CViewPrinter(QWidget& owner) : m_Owner(owner), m_Printer(QPrinter::HighResolution) {}

// The dialog writes its choices into m_Printer, which then takes the page; a cancelled dialog
// prints nothing.
void CViewPrinter::Print()
{
    QPrintDialog dialog(&m_Printer, &m_Owner);
    if (dialog.exec() == QDialog::Accepted)
        PaintPage(m_Printer);
}

void CViewPrinter::PrintPreview()
{
    QPrintPreviewDialog dialog(&m_Printer, &m_Owner);
    FitPreview(dialog, m_Owner);
    // The dialog emits this whenever it needs the page drawn, so the preview comes from the same
    // code as the print.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [this](QPrinter* printer) { PaintPage(*printer); });
    dialog.exec();
}

void CViewPrinter::FitPreview(QWidget& preview, const QWidget& owner)
{
    // The preview's own size is a strip one toolbar high that shows the page as a stamp: it takes
    // most of the main window instead, on the main window's screen.
    const QRect ownerFrame = owner.frameGeometry();
    QRect available = owner.screen() ? owner.screen()->availableGeometry() : ownerFrame;
    if (available.isEmpty())
        available = QRect(0, 0, 1024, 768);
    // Nine tenths of the owner, at least 640 x 480, cut to the screen: an owner of 1000 x 500
    // gives 900 x 480.
    const QSize wanted = QSize(std::max(ownerFrame.width() * 9 / 10, 640), std::max(ownerFrame.height() * 9 / 10, 480))
                             .boundedTo(available.size());
    preview.resize(wanted);
    QRect placed(QPoint(), wanted);
    placed.moveCenter(owner.isVisible() ? ownerFrame.center() : available.center());
    // QRect::right() is one less than left plus width, hence the + 1. The size was cut to the
    // screen before, so the upper bound never falls below the lower one, as std::clamp requires.
    placed.moveLeft(std::clamp(placed.left(), available.left(), available.right() + 1 - wanted.width()));
    placed.moveTop(std::clamp(placed.top(), available.top(), available.bottom() + 1 - wanted.height()));
    preview.move(placed.topLeft());
}

void CViewPrinter::PrintSetup()
{
    QPageSetupDialog dialog(&m_Printer, &m_Owner);
    dialog.exec();
}

QString CViewPrinter::FooterText(const CMapViewState& view, double mmPerCell)
{
    const int zoom = g_MapSettings.Zoom;
    // Rounded up, so a cell cut by the edge counts: 641 pixels at zoom 64 show 320.5 cells, taken
    // as 321. The map's edge limits the result.
    const int right = std::min(MAP_SIZE_X, view.Origin.x + (view.ClientWidth * 32 + zoom - 1) / zoom);
    const int bottom = std::min(MAP_SIZE_Y, view.Origin.y + (view.ClientHeight * 32 + zoom - 1) / zoom);
    return QStringLiteral("Map %1,%2 to %3,%4 (%5 x %6 cells) - zoom %7 - 1 cell = %8 mm")
        .arg(view.Origin.x)
        .arg(view.Origin.y)
        .arg(right)
        .arg(bottom)
        .arg(right - view.Origin.x)
        .arg(bottom - view.Origin.y)
        .arg(zoom)
        .arg(mmPerCell, 0, 'f', 2);
}

void CViewPrinter::PaintPage(QPagedPaintDevice& printer) const
{
    CVornMapView* view = CVornMapView::Get();
    if (view == nullptr)
        return;
    QWidget* picture = view->viewport();
    QPainter painter(&printer);
    if (!painter.isActive())
        return;
    const QRect page = printer.pageLayout().paintRectPixels(printer.logicalDpiX()).translated(
        -printer.pageLayout().paintRectPixels(printer.logicalDpiX()).topLeft());
    // Measured for the printer, so in its pixels: room for two text lines.
    const int footerHeight = QFontMetrics(painter.font(), &printer).height() * 2;
    const QSize size = picture->size();
    if (size.isEmpty() || page.height() <= footerHeight)
        return;
    // The smaller ratio keeps the picture's shape and lets it fit both ways: a view of 800 x 600
    // on 4800 x 6400 free pixels gives min(6, 10.67) = 6.
    const double scale = std::min(page.width() / double(size.width()), (page.height() - footerHeight) / double(size.height()));

    painter.save();
    painter.scale(scale, scale);
    painter.setClipRect(QRect(QPoint(0, 0), size));
    picture->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    // The footer is placed in unscaled printer pixels, so the scale and the clip must be gone
    // first.
    painter.restore();

    // Millimetres of one map cell on the page: Zoom / 32 view pixels, each `scale` device pixels.
    const double mmPerCell = g_MapSettings.Zoom / 32.0 * scale / printer.logicalDpiX() * 25.4;
    const QRect footer(0, int(size.height() * scale) + footerHeight / 4, page.width(), footerHeight);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignTop, FooterText(*view, mmPerCell));
}
