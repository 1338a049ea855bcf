#pragma once
// Row and cell colours of the lists, decided while a cell is drawn from the
// lists' selection copies, the focused card and the events' origin.

#include <QColor>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

namespace RowColour {
inline const QColor Highlight { 108, 160, 255 };
inline const QColor White { 255, 255, 255 };
inline const QColor Black { 0, 0, 0 };
inline const QColor Red { 255, 0, 0 };
inline const QColor Green { 0, 255, 0 };
} // namespace RowColour

struct CellColours {
    QColor text;
    QColor background; // invalid: the list's own background
};

// The day list's entry and exit cells: red only local, green only from the
// latest download, black known to both (and for a missing exit).
QColor originColour(int origin);

// Draws a cell with the colours the rule gives; with no colours the cell is
// drawn as usual. A coloured row shows its colours instead of the style's
// selection highlight.
class RowColourDelegate final : public QStyledItemDelegate {
public:
    using Rule = std::function<std::optional<CellColours>(int row, int column)>;
    RowColourDelegate(Rule rule, QObject *parent);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Rule m_rule;
};
