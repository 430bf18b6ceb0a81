/*
 * Paints and sizes the entries of a class icon list. Painting fills the background, draws the icon
 * picked by the entry's Qt::UserRole number and then its name, while the size hint reserves room
 * through the same text offset. The icon list is held by reference, so it must outlive the
 * delegate.
 */
#include "editors/classicondelegate.h"

#include "paint/classiconlist.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

CClassIconDelegate::CClassIconDelegate(const CClassIconList& icons, QObject* parent)
    : QStyledItemDelegate(parent), m_Icons(icons)
{
}

QSize CClassIconDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int fontHeight = option.fontMetrics.height();
    const int textWidth = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    // The row is at least as tall as the icon: with a 16 pixel icon, a font height of 10 gives 15
    // and is raised to 16, while 12 gives 18.
    return QSize(kTextLeft + textWidth + 4, std::max(fontHeight * 3 / 2, CClassIconList::kIconSize));
}

void CClassIconDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QRect rect = option.rect;
    painter->save();
    painter->fillRect(rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    if (index.isValid()) {
        const QImage& image = m_Icons.GetImage(index.data(Qt::UserRole).toInt());
        // Without an image the icon's place stays blank; the text does not move left.
        if (!image.isNull())
            painter->drawImage(QRect(rect.topLeft(), QSize(CClassIconList::kIconSize, CClassIconList::kIconSize)),
                               image);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const int fontHeight = option.fontMetrics.height();
            painter->setClipRect(rect);
            painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter->setFont(option.font);
            const QRect textRect(rect.left() + kTextLeft, rect.top() + (rect.height() - fontHeight) / 2,
                                 rect.width() - kTextLeft, fontHeight);
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        }
    }
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Assigns only the base part (rectangle, state, palette) and leaves the option's own type,
        // by which the style recognises a focus rectangle.
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
    }
    painter->restore();
}
