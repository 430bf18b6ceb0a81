/*
 * Asks for an area and a scale, paints that part of the map into an image and writes it as a PNG.
 * ExportPicture leads the whole run: it works out the visible and selected cells, lets
 * CExportPictureDialog choose between them, asks for the file name and then paints with a progress
 * callback. Scale is held in two units: pixels per cell in the dialog, and a zoom of 32 times that
 * value for the painting and size functions. A file is written only after the painting has
 * reported success.
 */
#include "app/exportpicture.h"

#include "app/vornmapapp.h"
#include "app/vornmapview.h"
#include "foundation/crectmap.h"
#include "paint/mappicture.h"
#include "render/overlaybuilder.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Button ids in the group; GetCells tells the two areas apart by them.
constexpr int kVisible = 0;
constexpr int kSelection = 1;

QString SizeText(const CGRect& cells, int pixelsPerCell)
{
    // A zoom of 32 is one pixel per cell, so 3 pixels per cell are passed on as 96.
    QSize size = GetMapPictureSize(cells, pixelsPerCell * 32);
    return QStringLiteral("%1 x %2 cells, %3 x %4 pixels")
        .arg(cells.GetWidth())
        .arg(cells.GetHeight())
        .arg(size.width())
        .arg(size.height());
}

} // namespace

CExportPictureDialog::CExportPictureDialog(const CGRect& visible, const CGRect& selection, int pixelsPerCell,
                                           QWidget* parent)
    : QDialog(parent), m_visible(visible), m_selection(selection)
{
    setWindowTitle(QStringLiteral("Export Picture"));
    auto* layout = new QVBoxLayout(this);
    m_pArea = new QButtonGroup(this);
    auto* visibleButton = new QRadioButton(QStringLiteral("Visible view"), this);
    auto* selectionButton = new QRadioButton(QStringLiteral("Selection"), this);
    visibleButton->setObjectName(QStringLiteral("visible"));
    selectionButton->setObjectName(QStringLiteral("selection"));
    m_pArea->addButton(visibleButton, kVisible);
    m_pArea->addButton(selectionButton, kSelection);
    // An empty selection can't be chosen, so GetCells does not hand it out; a valid one is
    // preselected.
    selectionButton->setEnabled(m_selection.IsValid());
    (m_selection.IsValid() ? selectionButton : visibleButton)->setChecked(true);
    layout->addWidget(visibleButton);
    layout->addWidget(selectionButton);

    auto* form = new QFormLayout();
    m_pPixelsPerCell = new QSpinBox(this);
    m_pPixelsPerCell->setObjectName(QStringLiteral("pixelsPerCell"));
    m_pPixelsPerCell->setRange(1, 8);
    // The caller passes the view's zoom divided by 32, which is 0 for a view zoomed out below one
    // pixel per cell; that becomes 1 here.
    m_pPixelsPerCell->setValue(std::clamp(pixelsPerCell, 1, 8));
    form->addRow(QStringLiteral("Pixels per cell:"), m_pPixelsPerCell);
    m_pSize = new QLabel(this);
    m_pSize->setObjectName(QStringLiteral("size"));
    form->addRow(QStringLiteral("Picture:"), m_pSize);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after the starting values are set, so these don't call UpdateSize while the label
    // and the OK button are still missing. The call at the end fills both in for the first time.
    connect(m_pArea, &QButtonGroup::idToggled, this, [this](int, bool) { UpdateSize(); });
    connect(m_pPixelsPerCell, &QSpinBox::valueChanged, this, [this](int) { UpdateSize(); });
    UpdateSize();
}

CGRect CExportPictureDialog::GetCells() const
{
    return m_pArea->checkedId() == kSelection ? m_selection : m_visible;
}

int CExportPictureDialog::GetPixelsPerCell() const
{
    return m_pPixelsPerCell->value();
}

void CExportPictureDialog::UpdateSize()
{
    CGRect cells = GetCells();
    int zoom = GetPixelsPerCell() * 32;
    // Validity is tested first, so the limit is not asked about an empty rectangle.
    bool allowed = cells.IsValid() && IsMapPictureAllowed(cells, zoom);
    // The dialog refuses a picture beyond the limit by its OK button.
    m_pSize->setText(SizeText(cells, GetPixelsPerCell()) +
                     (allowed ? QString() : QStringLiteral(": too large, choose fewer pixels per cell")));
    m_pOk->setEnabled(allowed);
}

CGRect GetVisibleCells(const CVornMapView& view)
{
    int zoom = g_MapSettings.Zoom;
    // Rounds up so that a partly shown cell counts. A window 101 pixels wide at zoom 64, two
    // pixels per cell, gives (3232 + 63) / 64 = 51 cells: 50 whole ones and a half. The zoom must
    // not be zero.
    CRectMap cells(view.Origin.x, view.Origin.y, view.Origin.x + (view.ClientWidth * 32 + zoom - 1) / zoom,
                   view.Origin.y + (view.ClientHeight * 32 + zoom - 1) / zoom);
    cells.Normalize();
    return cells;
}

CGRect GetSelectedCells(const CVornMapView& view)
{
    if (!view.SelStart.IsValid() || !view.SelEnd.IsValid())
        return CGRect();
    // SelEnd is passed as the right and bottom edge as it stands, with nothing added for its own
    // cell. The validity test comes after Normalize, as it has to judge the final rectangle.
    CRectMap cells(view.SelStart.x, view.SelStart.y, view.SelEnd.x, view.SelEnd.y);
    cells.Normalize();
    return cells.IsValid() ? cells : CGRect();
}

void ExportPicture(CVornMapView& view, QWidget* parent)
{
    CExportPictureDialog dialog(GetVisibleCells(view), GetSelectedCells(view), g_MapSettings.Zoom / 32, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CGRect cells = dialog.GetCells();
    int zoom = dialog.GetPixelsPerCell() * 32;
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Export Picture"), QStringLiteral("map.png"),
                                                QStringLiteral("PNG pictures (*.png)"));
    if (path.isEmpty())
        return;
    // "map" becomes "map.png", and "map.jpg" becomes "map.jpg.png"; "MAP.PNG" stays as it is.
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");

    CVornMapApp* app = CVornMapApp::Get();
    // QImage reports a failed allocation by being null, so this is tested before the first pixel
    // is touched.
    QImage picture(GetMapPictureSize(cells, zoom), QImage::Format_RGB32);
    if (picture.isNull()) {
        app->MessageBox(QStringLiteral("Not enough memory for the picture"), QMessageBox::Critical);
        return;
    }
    // A new QImage has undefined pixels; whatever the painter leaves out is black.
    picture.fill(Qt::black);
    QProgressDialog progress(QStringLiteral("Painting the picture..."), QStringLiteral("Cancel"), 0, 1, parent);
    // With a modal progress dialog setValue also processes events, which lets a click on Cancel
    // arrive while the painting is running.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    COverlayBuilder builder(g_World);
    bool painted = PaintMapPicture(picture, cells, zoom, builder, app->GetLabelFont(), &app->GetClassIconList(),
                                   [&progress](int done, int total) {
                                       // The maximum goes first: against the starting maximum of
                                       // 1, a value of 1 would already count as finished and reset
                                       // the dialog. Returning false asks the painter to stop.
                                       progress.setMaximum(total);
                                       progress.setValue(done);
                                       return !progress.wasCanceled();
                                   });
    progress.reset();
    if (!painted) {
        if (!progress.wasCanceled())
            app->MessageBox(QStringLiteral("Not enough memory for the picture"), QMessageBox::Critical);
        return;
    }
    // The format is named, so it does not depend on the file name.
    if (!picture.save(path, "PNG"))
        app->MessageBox(QStringLiteral("Can't write the picture to %1").arg(path), QMessageBox::Critical);
}
