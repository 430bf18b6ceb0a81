// The results of the tile search as a list model: finds held compactly (a million of them cost a
// few tens of megabytes) and listed in the text order of their rows, as a sorted list box lists
// them; the row texts are made when the view asks for them.
#pragma once

#include "survey/tilefind.h"

#include <QAbstractListModel>

#include <cstdint>
#include <string>
#include <vector>

class CTileFindModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit CTileFindModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The name of an item id as the finds' rows show it; null for a name that cannot be read.
    // Names are given before the finds that use them.
    void SetName(uint16_t id, const char* name);
    bool HasName(uint16_t id) const { return m_NameState[id] != NAME_UNKNOWN; }

    // Adds finds and sorts them in; the rows the view has selected or current stay so.
    void AddFinds(const std::vector<CTileFind>& finds);
    // Empties the list (the names are kept).
    void Clear();

    // The find of a row, and its text.
    const CTileFind& GetFind(int row) const { return m_Finds[m_Order[size_t(row)]]; }
    QString GetRowText(int row) const;

private:
    enum : uint8_t { NAME_UNKNOWN, NAME_READ, NAME_UNREADABLE };

    bool RowBefore(uint32_t a, uint32_t b) const;

    std::vector<CTileFind> m_Finds;    // in the order they came
    std::vector<CTileFindKey> m_Keys;  // of each find
    std::vector<uint32_t> m_Order;     // finds in row order
    std::vector<uint8_t> m_NameState;  // by id
    std::vector<std::string> m_Names;  // by id
};
