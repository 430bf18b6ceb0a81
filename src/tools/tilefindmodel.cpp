/*
 * Keeps finds in arrival order, with each key at the same index as its find, and sorts only
 * m_Order, a list of those indices in row order. A row is looked up through m_Order, and its text
 * is formatted on request from the find and the name stored for its id. AddFinds merges each batch
 * into the order and tells the view where its rows went.
 */
#include "tools/tilefindmodel.h"

#include "paint/coretext.h"

#include <algorithm>

// One slot for every uint16_t value, so an id can index both tables without a range check.
CTileFindModel::CTileFindModel(QObject* parent)
    : QAbstractListModel(parent), m_NameState(0x10000, NAME_UNKNOWN), m_Names(0x10000)
{
}

int CTileFindModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_Order.size());
}

QVariant CTileFindModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_Order.size()))
        return QVariant();
    return GetRowText(index.row());
}

QString CTileFindModel::GetRowText(int row) const
{
    const CTileFind& find = GetFind(row);
    const char* name = m_NameState[find.id] == NAME_READ ? m_Names[find.id].c_str() : nullptr;
    return ToQString(FormatStaticRow(find.x, find.y, find.z, find.id, name));
}

void CTileFindModel::SetName(uint16_t id, const char* name)
{
    // The state tells an unreadable name from an empty one; the stored string is "" in both cases.
    m_NameState[id] = name ? NAME_READ : NAME_UNREADABLE;
    m_Names[id] = name ? name : "";
}

// The tie-break by index makes this a total order, so no two finds compare equal and AddFinds can
// locate one exact find by binary search.
bool CTileFindModel::RowBefore(uint32_t a, uint32_t b) const
{
    // Equal keys mean equal ids, so equal names and equal texts: the order they came in decides.
    const CTileFindKey& ka = m_Keys[a];
    const CTileFindKey& kb = m_Keys[b];
    return ka == kb ? a < b : ka < kb;
}

void CTileFindModel::AddFinds(const std::vector<CTileFind>& finds)
{
    if (finds.empty())
        return;
    const uint32_t first = uint32_t(m_Finds.size());
    m_Finds.insert(m_Finds.end(), finds.begin(), finds.end());
    m_Keys.reserve(m_Finds.size());
    // Keys must be in place before the sorting below, because RowBefore reads them by index.
    for (const CTileFind& find : finds)
        m_Keys.push_back(MakeTileFindKey(find));
    std::vector<uint32_t> added(finds.size());
    for (size_t i = 0; i < added.size(); ++i)
        added[i] = first + uint32_t(i);
    auto before = [this](uint32_t a, uint32_t b) { return RowBefore(a, b); };
    // The search hands its finds over sorted already; then the check is all it costs.
    if (!std::is_sorted(added.begin(), added.end(), before))
        std::sort(added.begin(), added.end(), before);

    // Into an empty list the batch goes as one block of rows, which a plain insert can announce.
    if (m_Order.empty()) {
        beginInsertRows(QModelIndex(), 0, int(added.size()) - 1);
        m_Order = std::move(added);
        endInsertRows();
        return;
    }
    // Merged finds land in scattered rows, so this is announced as a layout change. Persistent
    // indexes are remembered by find: if row 1 of {0, 2, 1} is held and find 3 sorts first, the
    // order becomes {3, 0, 2, 1} and the index for find 2 moves to row 2.
    emit layoutAboutToBeChanged();
    const QModelIndexList persistent = persistentIndexList();
    std::vector<uint32_t> persistentFinds;
    for (const QModelIndex& index : persistent)
        persistentFinds.push_back(m_Order[size_t(index.row())]);
    std::vector<uint32_t> merged(m_Order.size() + added.size());
    std::merge(m_Order.begin(), m_Order.end(), added.begin(), added.end(), merged.begin(), before);
    m_Order = std::move(merged);
    QModelIndexList moved;
    for (uint32_t find : persistentFinds) {
        auto at = std::lower_bound(m_Order.begin(), m_Order.end(), find, before);
        moved.append(index(int(at - m_Order.begin())));
    }
    changePersistentIndexList(persistent, moved);
    emit layoutChanged();
}

void CTileFindModel::Clear()
{
    beginResetModel();
    m_Finds.clear();
    m_Keys.clear();
    m_Order.clear();
    // clear() keeps the capacity; this asks for the memory of a large result to be given back.
    m_Finds.shrink_to_fit();
    m_Keys.shrink_to_fit();
    m_Order.shrink_to_fit();
    endResetModel();
}
