// Draws the entries of the region dialog's class icon list: the class's 16 x 16 icon at the entry's
// left, its name 17 pixels further right, each entry 3/2 of the font's height tall.
#pragma once

#include <QStyledItemDelegate>

class CClassIconList;

class CClassIconDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The entry's class number is its Qt::UserRole data.
    CClassIconDelegate(const CClassIconList& icons, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int kTextLeft = 17;

private:
    const CClassIconList& m_Icons;
};
