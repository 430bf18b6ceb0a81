/*
 * Shows one map block as labels and two sorted lists. The constructor builds the widgets once;
 * ShowBlock then replaces their contents with the row texts and marks from ReadBlockStatics. It
 * does no formatting of its own and keeps no copy of the point, so the window changes only when
 * ShowBlock is called again.
 */
#include "tools/mapblockdlg.h"

#include "survey/blockstatics.h"
#include "paint/coretext.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

CMapBlockDlg::CMapBlockDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(tr("Block Statics"));
    auto makeLabel = [this](int id, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::number(id));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    m_pCoordinates = makeLabel(kCoordinatesId, QString());
    m_pMapHeader = makeLabel(kMapHeaderId, QString());
    m_pStaticHeader = makeLabel(kStaticHeaderId, QStringLiteral("0"));
    auto makeList = [this](int id, QAbstractItemView::SelectionMode mode) {
        auto* list = new QListWidget(this);
        list->setObjectName(QString::number(id));
        // Items are placed in text order as they are added, so an item's place in the list is not
        // its index in the row vectors: (0,1,…) is read after (1,0,…) but listed before it.
        list->setSortingEnabled(true);
        list->setSelectionMode(mode);
        list->setUniformItemSizes(true);
        list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QStringLiteral("(7,7,-128) 0000h (a name of twenty ch)")) + 32);
        return list;
    };
    m_pTerrain = makeList(kTerrainId, QAbstractItemView::SingleSelection);
    // Several statics can stand on one cell, so this list must allow more than one selected row;
    // single selection would keep only the last.
    m_pStatics = makeList(kStaticsId, QAbstractItemView::ExtendedSelection);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Coordinates:"), this), 0, 0);
    layout->addWidget(m_pCoordinates, 0, 1);
    layout->addWidget(new QLabel(tr("Map0 Block Header:"), this), 1, 0);
    layout->addWidget(m_pMapHeader, 1, 1);
    layout->addWidget(new QLabel(tr("Static Block Header:"), this), 2, 0);
    layout->addWidget(m_pStaticHeader, 2, 1);
    layout->addWidget(new QLabel(tr("Terrain:"), this), 3, 0, 1, 2);
    layout->addWidget(m_pTerrain, 4, 0, 1, 2);
    layout->addWidget(m_pStatics, 5, 0, 1, 2);
    layout->setRowStretch(4, 2);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(1, 1);
}

void CMapBlockDlg::ShowBlock(const CPointMap& point)
{
    // A hidden window reads no block, so after showing it the caller must call this again to fill
    // it.
    if (!isVisible())
        return;
    const CBlockStaticsRows rows = ReadBlockStatics(point);
    m_pCoordinates->setText(ToQString(rows.coordinates));
    if (!rows.hasBlock)
        return;
    m_pMapHeader->setText(ToQString(rows.header));
    auto fill = [](QListWidget* list, const std::vector<std::string>& texts, auto selected) {
        list->clear();
        QListWidgetItem* first = nullptr;
        for (size_t i = 0; i < texts.size(); ++i) {
            // Giving the list as parent adds the item and makes the list its owner. This has to
            // come before setSelected, which has no effect on an item outside a list.
            auto* item = new QListWidgetItem(ToQString(texts[i]), list);
            if (selected(i)) {
                item->setSelected(true);
                if (first == nullptr)
                    first = item;
            }
        }
        // This is the first match in the order of the texts, which sorting may have put below
        // another selected row. Scrolling waits until all items are in, as later ones can still
        // shift it.
        if (first != nullptr)
            list->scrollToItem(first);
    };
    // Without a matching cell selectedTerrain is -1, which equals no index, so nothing is
    // selected.
    fill(m_pTerrain, rows.terrain, [&](size_t i) { return int(i) == rows.selectedTerrain; });
    fill(m_pStatics, rows.statics, [&](size_t i) { return bool(rows.selectedStatics[i]); });
}

QString CMapBlockDlg::GetCoordinatesText() const
{
    return m_pCoordinates->text();
}

QString CMapBlockDlg::GetHeaderText() const
{
    return m_pMapHeader->text();
}

void CMapBlockDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter closes the window like Esc does; there is nothing to apply.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The base class answers Enter by clicking a default push button, and this dialog has
        // none.
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
