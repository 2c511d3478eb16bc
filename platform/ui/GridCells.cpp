/*
 * Decides whether a text fits the room the style gives it, and uses that in a header and a cell
 * delegate. textIsCut() lays the text out with QTextLayout. GridHeader elides captions that are
 * cut and shows the whole caption as the section's tooltip. CellTipDelegate shows a cut cell text
 * as its tooltip and hides the tooltip otherwise. Both take their room from the style's
 * sub-element rectangle for the section or cell.
 */
#include "platform/ui/GridCells.h"

#include <QApplication>
#include <QHelpEvent>
#include <QStyleOptionHeader>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>

namespace platform::ui {

bool textIsCut(const QString& text, const QFont& font, const QSize& room, bool wrap) {
    // QTextLayout breaks lines at LineSeparator, so '\n' is turned into it.
    QTextLayout layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    qreal height = 0;
    qreal widest = 0;
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines) {
        line.setLineWidth(room.width());
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest > room.width() || (lines > 1 && height > room.height());
}

void GridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int section) const {
    QHeaderView::initStyleOptionForIndex(option, section);
    if (option->textAlignment & Qt::TextWordWrap) return;  // wrapped over lines instead
    const QSize room = labelRoom(*option, section);
    if (textIsCut(option->text, font(), room, false))
        option->text = QFontMetrics(font()).elidedText(option->text, Qt::ElideRight, room.width());
}

bool GridHeader::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !model()) return QHeaderView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int section = logicalIndexAt(help->pos());
    if (section < 0) return QHeaderView::viewportEvent(event);
    // Filled by the base class, not the override, so the caption is not yet elided and the tooltip
    // gets all of it.
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    QHeaderView::initStyleOptionForIndex(&option, section);
    const QString caption = option.text;
    if (caption.isEmpty() ||
        !textIsCut(caption, font(), labelRoom(option, section), option.textAlignment & Qt::TextWordWrap))
        return QHeaderView::viewportEvent(event);  // the model's own tooltip, if any
    // The rectangle hides the tip once the pointer leaves the section.
    QToolTip::showText(help->globalPos(), caption, viewport(),
                       QRect(sectionViewportPosition(section), 0, sectionSize(section), height()));
    return true;
}

QSize GridHeader::labelRoom(const QStyleOptionHeader& option, int section) const {
    QStyleOptionHeader sized(option);
    // Places the section where the viewport shows it, so the style measures its current size.
    sized.rect = QRect(sectionViewportPosition(section), 0, sectionSize(section), height());
    return style()->subElementRect(QStyle::SE_HeaderLabel, &sized, this).size();
}

bool CellTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    // A model's own tooltip wins and is handled by the base class.
    if (event->type() != QEvent::ToolTip || !index.isValid() || index.data(Qt::ToolTipRole).isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const bool wrap = cell.features & QStyleOptionViewItem::WrapText;
    const QString tip = cell.text.isEmpty() || !textIsCut(cell.text, cell.font, textRoom(cell), wrap)
                            ? QString()
                            : QString(cell.text).replace(QChar::LineSeparator, QLatin1Char('\n'));
    // An empty tip hides any tooltip still shown for a cell that fits.
    QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
    event->setAccepted(!tip.isEmpty());
    return true;
}

QSize CellTipDelegate::textRoom(const QStyleOptionViewItem& cell) {
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    // Removed on both sides. For example, a metric of 2 makes the margin 3, and a 100-pixel text
    // rectangle leaves 94.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return {text.width() - 2 * margin, text.height()};
}

}  // namespace platform::ui
