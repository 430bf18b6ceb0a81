/*
 * Runs a tile search from typed ids and lists what it finds. OnSearch checks the input and creates
 * a CTileSearchRun; a timer then calls TakeFinds, which moves names, finds and progress from the
 * run into the list and the label. When a batch reports the end, TakeFinds stops the timer, drops
 * the run and resets the button. Search, Cancel and Clear only stop a search while one is running
 * and do their own work otherwise. Activating a result moves the target's view to its cell.
 */
#include "tools/mapsearchdlg.h"

#include "clientdata/clientfiles.h"
#include "foundation/mapconst.h"
#include "survey/tileid.h"
#include "paint/coretext.h"
#include "tools/maptooltarget.h"
#include "tools/tilefindmodel.h"
#include "tools/tilesearchrun.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CMapSearchDlg::CMapSearchDlg(CMapToolTarget& target, QWidget* parent) : QDialog(parent), m_Target(target)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(tr("Search for Tiles"));

    auto makeEdit = [this](int id) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(id));
        return edit;
    };
    auto makeCheck = [this](int id, const QString& text, bool checked) {
        auto* check = new QCheckBox(text, this);
        check->setObjectName(QString::number(id));
        check->setChecked(checked);
        return check;
    };
    m_pTileId = makeEdit(kTileIdId);
    m_pRangeHigh = makeEdit(kRangeHighId);
    m_pName = makeEdit(kNameId);
    m_pTileId->setText(QString::number(m_iLow));
    m_pRangeHigh->setText(QString::number(m_iHigh));
    m_pStatic = makeCheck(kStaticId, tr("Static"), true);
    m_pDynamic = makeCheck(kDynamicId, tr("Dynamic"), false);
    m_pDisplayedArea = makeCheck(kDisplayedAreaId, tr("Just search the displayed area."), false);

    m_pResults = new CTileFindModel(this);
    m_pResultsView = new QListView(this);
    m_pResultsView->setObjectName(QString::number(kResultsId));
    m_pResultsView->setModel(m_pResults);
    // Every row has the same height, so a million rows lay out without measuring each.
    m_pResultsView->setUniformItemSizes(true);
    m_pResultsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pResultsView->setMinimumSize(360, 240);
    connect(m_pResultsView, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { OnResultActivated(index.row()); });

    m_pProgress = new QLabel(this);
    m_pProgress->setObjectName(QString::number(kProgressId));
    // Room for the longest status text keeps the layout from shifting as the label changes.
    m_pProgress->setMinimumWidth(m_pProgress->fontMetrics().horizontalAdvance(QStringLiteral("Cancelled")) + 8);

    m_pSearch = new QPushButton(tr("Search"), this);
    m_pSearch->setObjectName(QStringLiteral("1"));
    // As the default button it also answers Enter in the edit fields, which starts a search or
    // stops the running one.
    m_pSearch->setDefault(true);
    m_pCancel = new QPushButton(tr("Cancel"), this);
    m_pCancel->setObjectName(QStringLiteral("2"));
    m_pClear = new QPushButton(tr("Clear"), this);
    m_pClear->setObjectName(QString::number(kClearId));
    connect(m_pSearch, &QPushButton::clicked, this, &CMapSearchDlg::OnSearch);
    connect(m_pCancel, &QPushButton::clicked, this, &CMapSearchDlg::OnCancel);
    connect(m_pClear, &QPushButton::clicked, this, &CMapSearchDlg::OnClear);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(tr("Tile ID"), this), 0, 0);
    fields->addWidget(new QLabel(tr("Range High"), this), 0, 1);
    fields->addWidget(new QLabel(tr("Name"), this), 0, 2);
    fields->addWidget(m_pTileId, 1, 0);
    fields->addWidget(m_pRangeHigh, 1, 1);
    fields->addWidget(m_pName, 1, 2);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_pStatic);
    checks->addWidget(m_pDynamic);
    checks->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pProgress);
    buttons->addStretch(1);
    buttons->addWidget(m_pSearch);
    buttons->addWidget(m_pClear);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(checks);
    layout->addWidget(m_pDisplayedArea);
    layout->addWidget(m_pResultsView, 1);
    layout->addLayout(buttons);

    // The timer is only set up here: OnSearch starts it, and TakeFinds or closeEvent stops it.
    m_Poll.setInterval(kPollMs);
    connect(&m_Poll, &QTimer::timeout, this, &CMapSearchDlg::TakeFinds);
}

// Defined here, where CTileSearchRun is a complete type, because destroying m_pRun deletes the
// run.
CMapSearchDlg::~CMapSearchDlg() = default;

void CMapSearchDlg::OnSearch()
{
    if (IsSearching()) {
        StopSearch();
        return;
    }
    int32_t low = ReadTileId(FromQString(m_pTileId->text()).c_str());
    int32_t high = ReadTileId(FromQString(m_pRangeHigh->text()).c_str());
    // The numbers are kept as typed; the filling, swapping and cutting below change only the local
    // copies.
    m_iLow = low;
    m_iHigh = high;
    if (!NormaliseTileRange(low, high) || !m_pStatic->isChecked())
        return;
    // Item tile ids are 16-bit: a range wholly outside them finds nothing, a part outside is cut.
    if (high < 0 || low > 0xFFFF)
        return;
    // Cutting must come before the casts to 16 bits, which would wrap: 70000 would turn into 4464.
    // Here -5 to 70000 becomes 0 to 65535.
    low = std::max(low, 0);
    high = std::min(high, 0xFFFF);
    CGRect area(0, 0, MAP_SIZE_X, MAP_SIZE_Y);
    if (m_pDisplayedArea->isChecked())
        area = m_Target.GetViewArea();
    area.Normalize();
    if (!area.IsValid())
        return;
    m_pSearch->setText(tr("Stop"));
    m_pProgress->setText(QStringLiteral("0 %"));
    // Earlier results are not cleared when a search starts; in this code only OnClear does that.
    m_pRun = std::make_unique<CTileSearchRun>(g_ClientFiles, area, uint16_t(low), uint16_t(high));
    m_Poll.start();
}

void CMapSearchDlg::OnCancel()
{
    if (IsSearching()) {
        StopSearch();
        return;
    }
    // The call must name the base class: this class's reject() calls OnCancel, so an unqualified
    // call would recurse without end.
    QDialog::reject();
}

void CMapSearchDlg::OnClear()
{
    // During a search the first press only stops it and keeps the finds; a second press empties
    // the list.
    if (IsSearching()) {
        StopSearch();
        return;
    }
    m_pResults->Clear();
    m_pProgress->clear();
}

void CMapSearchDlg::reject()
{
    OnCancel(); // Esc
}

void CMapSearchDlg::closeEvent(QCloseEvent* event)
{
    // The close box ends the dialog even during a search; the scan stops after its block.
    if (IsSearching()) {
        // The run has to go before the base class is called. QDialog::closeEvent calls reject(),
        // and with a search still running OnCancel would only stop it and leave the dialog open.
        // Finds not yet taken are dropped.
        m_pRun.reset();
        m_Poll.stop();
    }
    QDialog::closeEvent(event);
}

void CMapSearchDlg::StopSearch()
{
    // The scan ends after the block it reads, so waiting for it costs no more than that block.
    m_pRun->RequestStop();
    // m_pRun must not be null here; the callers test IsSearching first. Waiting before the last
    // TakeFinds lets it collect what the scan found up to the stop, instead of leaving that to the
    // next timer tick.
    m_pRun->Wait();
    TakeFinds();
}

void CMapSearchDlg::TakeFinds()
{
    if (!m_pRun)
        return;
    CTileSearchRun::CBatch batch = m_pRun->Take();
    // Names go in ahead of the finds that need them. An id whose name could not be read is passed
    // on as null.
    for (const auto& [id, name] : batch.names)
        m_pResults->SetName(id, name ? name->c_str() : nullptr);
    m_pResults->AddFinds(batch.finds);
    if (!batch.finished) {
        m_pProgress->setText(QStringLiteral("%1 %").arg(batch.percent));
        return;
    }
    m_Poll.stop();
    m_pRun.reset();
    // batch is a local object, so its stopped flag can still be read after the run has been
    // deleted.
    m_pProgress->setText(batch.stopped ? tr("Cancelled") : QStringLiteral("100 %"));
    m_pSearch->setText(tr("Search"));
}

void CMapSearchDlg::OnResultActivated(int row)
{
    if (row < 0 || row >= m_pResults->rowCount())
        return;
    const CTileFind& find = m_pResults->GetFind(row);
    const CPointMap cell(find.x, find.y, find.z, 0);
    m_Target.CentreView(cell, false);
    m_Target.SelectCell(cell);
}
