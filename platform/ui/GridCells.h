#pragma once
// What every grid shares, whatever it shows: captions and values too long for their room end in
// an ellipsis and show whole in their tooltips.
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace platform::ui {

// Whether a text needs more room than it has, laid out as the style lays out cell and header
// texts: a line wider than the room, or more lines (line breaks, or words wrapped) than its height
// holds. A single line is never cut by the height.
bool textIsCut(const QString& text, const QFont& font, const QSize& room, bool wrap);

// A header whose captions, when too long for their sections, end in an ellipsis as a cell's value
// does (the style would cut them at both ends) and show whole in their tooltips.
class GridHeader : public QHeaderView {
  public:
    using QHeaderView::QHeaderView;

  protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int section) const override;
    bool viewportEvent(QEvent* event) override;

  private:
    QSize labelRoom(const QStyleOptionHeader& option, int section) const;
};

// A cell delegate whose values, when the column is too narrow for them, show whole as the cell's
// tooltip; one that fits has none, so that hovering over a grid shows nothing it already shows.
class CellTipDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  protected:
    // The room the style gives a cell's text.
    static QSize textRoom(const QStyleOptionViewItem& cell);
};

}  // namespace platform::ui
