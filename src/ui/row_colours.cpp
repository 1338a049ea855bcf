/*
 * Picks an origin's text colour and recolours list cells: while a cell's style option is built,
 * the rule is asked for that cell's colours.
 */
#include "ui/row_colours.h"

QColor originColour(int origin)
{
    switch (origin) {
    case 0:
        return RowColour::Red;
    case 1:
        return RowColour::Green;
    default:
        return RowColour::Black;
    }
}

RowColourDelegate::RowColourDelegate(Rule rule, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_rule(std::move(rule))
{ }

void RowColourDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const std::optional<CellColours> colours = m_rule(index.row(), index.column());
    if (!colours)
        return;
    // Without clearing it, the style would paint its selection highlight over the rule's colours.
    option->state &= ~QStyle::State_Selected;
    option->palette.setColor(QPalette::Text, colours->text);
    if (colours->background.isValid())
        option->backgroundBrush = colours->background;
}
