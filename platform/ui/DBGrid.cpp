#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

#include "platform/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/DecimalSpinBox.h"
#include "platform/ui/GridCells.h"

namespace platform::ui {

using db::Dataset;
using db::FieldDef;
using db::FieldKind;
using db::FieldRole;

namespace {

const char* const InitialValue = "velmoraInitialValue";
// The row an editor was opened on: its physical row and the opening of the dataset it belongs to.
const char* const EditedRow = "velmoraEditedRow";
const char* const EditedGeneration = "velmoraEditedGeneration";

QRect checkRect(const QStyleOptionViewItem& option, const QWidget* widget) {
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget));
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
}

// Editors of the grid's cells. Each remembers the value it was opened with, so that leaving a cell
// unchanged writes nothing (the dataset is not even put into edit mode).
class GridDelegate : public CellTipDelegate {
  public:
    GridDelegate(DatasetModel* model, QObject* parent) : CellTipDelegate(parent), m_model(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const GridColumn& c = m_model->column(index.column());
        switch (c.editor) {
            case GridColumn::Editor::Check:
                return nullptr;
            case GridColumn::Editor::Spin: {
                auto* spin = new DecimalSpinBox(parent);
                spin->setFrame(false);
                spin->setSingleStep(c.step);
                spin->setKeyboardTracking(false);
                startsEditOnTyping(spin->findChild<QLineEdit*>(), index);
                return spin;
            }
            case GridColumn::Editor::Lookup: {
                auto* combo = new QComboBox(parent);
                combo->setFrame(false);
                combo->setMaxVisibleItems(std::max(1, c.dropDownRows));
                fillLookup(combo, index);
                // A pick is the whole edit: write it and close.
                connect(combo, &QComboBox::activated, this, [this, combo] {
                    auto* self = const_cast<GridDelegate*>(this);
                    Q_EMIT self->commitData(combo);
                    Q_EMIT self->closeEditor(combo);
                });
                return combo;
            }
            case GridColumn::Editor::Text:
                break;
        }
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        startsEditOnTyping(line, index);
        return line;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const GridColumn& c = m_model->column(index.column());
        if (const Dataset* ds = m_model->dataset()) {
            const Dataset::Bookmark row = ds->bookmarkAt(index.row());
            editor->setProperty(EditedRow, row.row);
            editor->setProperty(EditedGeneration, row.generation);
        }
        if (auto* spin = qobject_cast<DecimalSpinBox*>(editor)) {
            const QVariant v = index.data(DatasetModel::ValueRole);
            spin->setIntegersOnly(v.typeId() == QMetaType::LongLong || isIntegerField(index));
            if (c.minimum < c.maximum)
                spin->setRange(c.minimum, c.maximum);
            else
                spin->setRange(-1e15, 1e15);
            spin->setValue(v.toDouble());
            spin->setProperty(InitialValue, spin->value());
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QVariant key = index.data(DatasetModel::LookupKeyRole);
            const int at = key.isNull() ? -1 : combo->findData(Dataset::toInteger(key));
            combo->setCurrentIndex(at);
            combo->setProperty(InitialValue, at);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const QString text = index.data(Qt::EditRole).toString();
            line->setText(text);
            line->selectAll();
            line->setProperty(InitialValue, text);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        try {
            commit(editor, index);
        } catch (...) {
            showExceptionLater(std::current_exception());
        }
    }

    // Writes what the editor holds into the row it was opened on. Throws platform::Error when the
    // text is not a value the cell takes. Does nothing when that row is not at this position any
    // more: an editor that outlives a re-reading of the table (a window closing re-opens every
    // table) must never write into whatever row now has the same position.
    void commit(QWidget* editor, const QModelIndex& index) const {
        const Dataset* ds = m_model->dataset();
        if (!ds || !editor->property(EditedRow).isValid()) return;
        const Dataset::Bookmark now = ds->bookmarkAt(index.row());
        if (now.row != editor->property(EditedRow).toInt() ||
            now.generation != editor->property(EditedGeneration).toULongLong())
            return;
        if (auto* spin = qobject_cast<DecimalSpinBox*>(editor)) {
            // A click elsewhere ends the edit before the box has committed its text itself.
            spin->interpretText();
            spin->throwIfRefused();
            const double v = spin->value();
            if (v == spin->property(InitialValue).toDouble()) return;
            m_model->writeCell(index, spin->integersOnly() && isIntegerField(index)
                                          ? QVariant(qlonglong(std::llround(v)))
                                          : QVariant(v));
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const int at = combo->currentIndex();
            if (at < 0 || at == combo->property(InitialValue).toInt()) return;
            m_model->writeCell(index, combo->itemData(at), DatasetModel::LookupKeyRole);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            if (line->text() == line->property(InitialValue).toString()) return;
            m_model->writeCell(index, line->text(), Qt::EditRole);
        }
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (m_model->column(index.column()).editor != GridColumn::Editor::Check) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // A check box in the middle of the cell, which is also where a click toggles it.
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const bool on = cell.checkState == Qt::Checked;
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        cell.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        QStyleOptionViewItem box(option);
        box.rect = checkRect(option, widget);
        box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
        box.state |= on ? QStyle::State_On : QStyle::State_Off;
        if (!(index.flags() & Qt::ItemIsUserCheckable)) box.state &= ~QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (m_model->column(index.column()).editor != GridColumn::Editor::Check) return false;
        const Qt::ItemFlags flags = model->flags(index);
        if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled)) return false;
        switch (event->type()) {
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: {
                auto* me = static_cast<QMouseEvent*>(event);
                if (me->button() != Qt::LeftButton ||
                    !checkRect(option, option.widget).contains(me->position().toPoint()))
                    return false;
                if (event->type() == QEvent::MouseButtonDblClick) return true;  // no second toggle
                break;
            }
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
                break;
            }
            default:
                return false;
        }
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

  private:
    // The room the style gives a cell's text: its text rectangle less the margins it leaves at
    // either side.
    // The first keystroke puts the row into edit mode, so that a navigator offers to post it.
    void startsEditOnTyping(QLineEdit* line, const QModelIndex& index) const {
        if (!line) return;
        const QPersistentModelIndex cell(index);
        connect(
            line, &QLineEdit::textEdited, line, [model = m_model, cell] { model->beginEdit(cell); },
            Qt::SingleShotConnection);
    }

    bool isIntegerField(const QModelIndex& index) const {
        const Dataset* ds = m_model->dataset();
        const int f = m_model->fieldOf(index.column());
        if (!ds || f < 0) return false;
        const FieldKind k = ds->fieldDef(f).kind;
        return k == FieldKind::Integer || k == FieldKind::AutoKey;
    }

    // Every row of the lookup table, whatever its filter: the list a key can be chosen from.
    void fillLookup(QComboBox* combo, const QModelIndex& index) const {
        const Dataset* ds = m_model->dataset();
        const int f = m_model->fieldOf(index.column());
        if (!ds || f < 0) return;
        const FieldDef& def = ds->fieldDef(f);
        const Dataset* source = def.lookupDataset;
        if (def.role != FieldRole::Lookup || !source || !source->isOpen()) return;
        for (int r = 0; r < source->snapshotRowCount(); ++r) {
            if (!source->snapshotRowAlive(r)) continue;
            const QVariant key = source->snapshotValue(r, def.lookupKeyIndex);
            if (key.isNull()) continue;
            combo->addItem(DatasetModel::displayText(source->snapshotValue(r, def.lookupResultIndex)),
                           Dataset::toInteger(key));
        }
    }

    DatasetModel* m_model;
};

}  // namespace

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent), m_model(new DatasetModel(this)), m_sync(this, [this] { applyPending(); }) {
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setModel(m_model);
    setItemDelegate(new GridDelegate(m_model, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        // The header flips its own indicator on a click; the mark is ours to set.
        showSortMark();
        Q_EMIT headerClicked(section);
    });
    connect(header, &QHeaderView::sectionResized, this,
            [this](int section, int, int newSize) { userResizedSection(section, newSize); });

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex&) { Q_EMIT clicked(); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex&) { Q_EMIT doubleClicked(); });
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSource(db::DataSource* source) {
    disconnect(m_changeConnection);
    if (source)
        m_changeConnection = connect(source, &db::DataSource::dataChange, this, [this](Dataset::Change what) {
            m_model->markDirty(what);
            m_sync.schedule();
        });
    m_model->setDataSource(source);
    syncNow();
}

Dataset* DBGrid::liveDataset() const {
    db::DataSource* source = m_model->dataSource();
    return source ? source->dataset() : nullptr;
}

// --- columns -----------------------------------------------------------------------------------

void DBGrid::setColumns(std::vector<GridColumn> columns) {
    m_marks.assign(columns.size(), SortMark::None);
    m_markedColumn = -1;
    m_model->setColumns(std::move(columns));
    applyColumnLayout();
    showSortMark();
}

int DBGrid::addColumn(GridColumn column) {
    std::vector<GridColumn> all = m_model->columns();
    all.push_back(std::move(column));
    std::vector<SortMark> marks = m_marks;
    const int marked = m_markedColumn;
    setColumns(std::move(all));
    std::copy(marks.begin(), marks.end(), m_marks.begin());
    m_markedColumn = marked;
    showSortMark();
    return columnCount() - 1;
}

int DBGrid::columnIndex(const QString& name) const { return m_model->columnIndex(name); }

int DBGrid::checkedColumn(const QString& name) const {
    const int i = m_model->columnIndex(name);
    if (i < 0) throw Error(QStringLiteral("%1: there is no column %2.").arg(objectName(), name));
    return i;
}

void DBGrid::setColumnCaption(const QString& name, const QString& caption) {
    m_model->setColumnCaption(checkedColumn(name), caption);
}

QString DBGrid::columnCaption(const QString& name) const {
    return m_model->column(checkedColumn(name)).caption;
}

void DBGrid::setColumnVisible(const QString& name, bool visible) {
    const int i = checkedColumn(name);
    m_model->setColumnVisible(i, visible);
    setColumnHidden(i, !visible);
    applyWidths();
}

void DBGrid::applyColumnLayout() {
    // Hidden columns and widths are the grid's, not the header's: set them again whenever the
    // header may have started afresh (new columns, a reset model).
    for (int i = 0; i < columnCount(); ++i) setColumnHidden(i, !m_model->column(i).visible);
    applyWidths();
}

void DBGrid::applyWidths() {
    m_applyingWidths = true;
    const int n = columnCount();
    if (!m_proportional) {
        for (int i = 0; i < n; ++i) setColumnWidth(i, m_model->column(i).width);
    } else {
        long total = 0;
        int last = -1;
        for (int i = 0; i < n; ++i)
            if (m_model->column(i).visible) {
                total += std::max(1, m_model->column(i).width);
                last = i;
            }
        const int available = viewport()->width();
        int used = 0;
        for (int i = 0; i < n && total > 0; ++i) {
            if (!m_model->column(i).visible) continue;
            const int w = i == last ? std::max(0, available - used)
                                    : int(long(std::max(1, m_model->column(i).width)) * available / total);
            setColumnWidth(i, w);
            used += w;
        }
    }
    m_applyingWidths = false;
}

void DBGrid::userResizedSection(int column, int newWidth) {
    if (m_applyingWidths || column < 0 || column >= columnCount() || newWidth <= 0) return;
    if (!m_proportional) {
        m_model->setColumnWidth(column, newWidth);
        return;
    }
    // The user's widths become the proportions kept from now on.
    for (int i = 0; i < columnCount(); ++i)
        if (m_model->column(i).visible && columnWidth(i) > 0) m_model->setColumnWidth(i, columnWidth(i));
}

// --- options -----------------------------------------------------------------------------------

void DBGrid::setEditingEnabled(bool on) {
    m_model->setEditingEnabled(on);
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                       : QAbstractItemView::NoEditTriggers);
}

void DBGrid::setScrollBars(ScrollBars bars) {
    m_scrollBars = bars;
    setVerticalScrollBarPolicy(bars == ScrollBars::None ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(bars == ScrollBars::Both ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void DBGrid::setProportionalWidths(bool on) {
    m_proportional = on;
    applyWidths();
}

void DBGrid::setBackgroundColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

QColor DBGrid::backgroundColor() const { return palette().color(QPalette::Base); }

void DBGrid::setSortMark(int column, SortMark mark) {
    if (column < 0 || column >= int(m_marks.size()))
        throw Error(QStringLiteral("%1: there is no column %2.").arg(objectName()).arg(column));
    m_marks[size_t(column)] = mark;
    if (mark != SortMark::None) {
        m_markedColumn = column;
    } else if (m_markedColumn == column) {
        const auto other =
            std::find_if(m_marks.begin(), m_marks.end(), [](SortMark m) { return m != SortMark::None; });
        m_markedColumn = other == m_marks.end() ? -1 : int(other - m_marks.begin());
    }
    showSortMark();
}

SortMark DBGrid::sortMark(int column) const {
    return column >= 0 && column < int(m_marks.size()) ? m_marks[size_t(column)] : SortMark::None;
}

void DBGrid::showSortMark() {
    QHeaderView* header = horizontalHeader();
    if (m_markedColumn < 0) {
        header->setSortIndicatorShown(false);
        header->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    // QHeaderView draws the downward arrow for an ascending order.
    header->setSortIndicator(m_markedColumn, m_marks[size_t(m_markedColumn)] == SortMark::Down
                                                 ? Qt::AscendingOrder
                                                 : Qt::DescendingOrder);
    header->setSortIndicatorShown(true);
}

// --- export ------------------------------------------------------------------------------------

GridExport DBGrid::exportData() const {
    GridExport out;
    std::vector<int> fields;
    const Dataset* ds = liveDataset();
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || !m_model->column(logical).visible) continue;
        out.captions << m_model->column(logical).caption;
        fields.push_back(ds ? ds->fieldIndex(m_model->column(logical).field) : -1);
    }
    if (!ds || !ds->isOpen()) return out;
    out.rows.reserve(ds->recordCount());
    for (int r = 0; r < ds->recordCount(); ++r) {
        QVariantList row;
        row.reserve(qsizetype(fields.size()));
        for (int f : fields) row << (f < 0 ? QVariant() : ds->valueAt(r, f));
        out.rows << row;
    }
    return out;
}

// --- keeping the view and the dataset together ---------------------------------------------------

void DBGrid::syncNow() {
    try {
        m_sync.run();
    } catch (...) {
        showExceptionLater(std::current_exception());
    }
}

void DBGrid::syncIfPending() {
    if (m_sync.pending() || m_model->dirty()) syncNow();
}

void DBGrid::applyPending() {
    // Only changed data needs the whole grid painted again; a move of the current row repaints
    // the two rows concerned through the selection.
    const bool dataChanged = m_model->dirty() || m_model->dataset() != liveDataset();
    if (m_model->sync()) {
        applyColumnLayout();
        showSortMark();
    }
    applyCurrent();
    if (!dataChanged) return;
    settleLayout();
    viewport()->update();
}

void DBGrid::settleLayout() {
    if (!isVisible()) return;
    // Qt lays out new rows later (a timer), and shows or hides a scroll bar for them later still
    // (a queued call): a window painted in between shows the grid once without its scroll bar and
    // once more with it. The rows are laid out now and, where a scroll bar must come or go, the
    // scroll area places it now too, so that the one paint that follows finds the grid as it stays.
    doItemsLayout();
    const auto unsettled = [](const QScrollBar* bar, Qt::ScrollBarPolicy policy) {
        return policy == Qt::ScrollBarAsNeeded && bar->isVisible() != (bar->maximum() > bar->minimum());
    };
    if (!unsettled(verticalScrollBar(), verticalScrollBarPolicy()) &&
        !unsettled(horizontalScrollBar(), horizontalScrollBarPolicy()))
        return;
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
}

void DBGrid::applyCurrent() {
    const Dataset* ds = m_model->dataset();
    const int row = ds && ds->isOpen() ? ds->recNo() : -1;
    const QModelIndex current = currentIndex();
    if (row < 0 || row >= m_model->rowCount()) {
        if (current.isValid()) {
            m_applyingCurrent = true;
            selectionModel()->clear();
            m_applyingCurrent = false;
        }
        return;
    }
    if (current.isValid() && current.row() == row) return;
    const int col = current.isValid() ? current.column() : firstVisibleColumn();
    if (col < 0) return;
    const QModelIndex target = m_model->index(row, col);
    m_applyingCurrent = true;
    selectionModel()->setCurrentIndex(target,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_applyingCurrent = false;
    scrollTo(target);
}

int DBGrid::firstVisibleColumn() const {
    for (int i = 0; i < columnCount(); ++i)
        if (!isColumnHidden(i)) return i;
    return -1;
}

void DBGrid::postPendingEdit() {
    if (state() == QAbstractItemView::EditingState) {
        const QModelIndex cell = currentIndex();
        if (QWidget* editor = indexWidget(cell)) {
            static_cast<GridDelegate*>(itemDelegate())->commit(editor, cell);  // throws: the editor stays
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    Dataset* ds = liveDataset();
    if (!ds || (ds->state() != Dataset::State::Edit && ds->state() != Dataset::State::Insert)) return;
    try {
        ds->checkBrowseMode();
    } catch (...) {
        // The row cannot be stored (a read-only or locked file): it goes back to what the database
        // holds, so that the grid shows what is stored and the next attempt is not stopped again.
        ds->cancel();
        throw;
    }
}

void postPendingGridEdits() {
    for (QWidget* window : QApplication::topLevelWidgets())
        for (DBGrid* grid : window->findChildren<DBGrid*>()) grid->postPendingEdit();
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The base commits an open editor of the previous cell first: the edit lands on the old row,
    // and moving the dataset then posts it.
    QTableView::currentChanged(current, previous);
    if (m_applyingCurrent || !current.isValid()) return;
    Dataset* ds = m_model->dataset();
    if (!ds || !ds->isOpen() || ds->recNo() == current.row()) return;
    try {
        ds->moveTo(current.row());
    } catch (...) {
        // The row could not be left (its post failed): the view goes back to the dataset's row.
        showExceptionLater(std::current_exception());
        m_sync.schedule();
    }
}

bool DBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // A click on the selected row opens its editor only after the double-click interval, when the
    // view calls edit(current, AllEditTriggers, no event). By then the person may have gone on to
    // another control and be typing there: an editor opening now would take those keys. The click's
    // edit lapses with the focus.
    if (m_clickEditPending && trigger == AllEditTriggers && !event) {
        m_clickEditPending = false;
        // The window's focus, not the application's: an inactive window takes no keys either way.
        QWidget* focus = window()->focusWidget();
        if (focus && focus != this && !isAncestorOf(focus)) return true;  // handled: nothing to open
    }
    const bool result = QTableView::edit(index, trigger, event);
    if (trigger == SelectedClicked) m_clickEditPending = result && state() != EditingState;
    return result;
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    syncIfPending();
    if (state() != QAbstractItemView::EditingState) {
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        Dataset* ds = liveDataset();
        bool handled = false;
        if (m_keyboardInsertDelete && event->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
            runHandler([&] {
                if (!ds) return;
                ds->insert();
            });
            handled = true;
        } else if (m_keyboardInsertDelete && event->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
            runHandler([&] {
                if (!ds) return;
                if (confirmRecordDelete()) ds->remove();
            });
            handled = true;
        } else if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier && ds &&
                   (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert)) {
            runHandler([&] { ds->cancel(); });
            handled = true;
        }
        if (handled) {
            syncNow();
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::keyReleaseEvent(QKeyEvent* event) {
    QTableView::keyReleaseEvent(event);
    Q_EMIT keyReleased(event->key());
}

void DBGrid::mousePressEvent(QMouseEvent* event) {
    // The rows under the mouse must be the dataset's rows of now, not of the last sync.
    syncIfPending();
    QTableView::mousePressEvent(event);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    syncIfPending();
    QTableView::mouseDoubleClickEvent(event);
}

void DBGrid::mouseReleaseEvent(QMouseEvent* event) {
    // A click below the last row (or in an empty grid) is a click on the grid too; the view itself
    // only reports clicks on cells.
    const bool onNoCell = event->button() == Qt::LeftButton &&
                          !indexAt(event->position().toPoint()).isValid() &&
                          viewport()->rect().contains(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    if (onNoCell) Q_EMIT clicked();
}

void DBGrid::showEvent(QShowEvent* event) {
    syncIfPending();
    QTableView::showEvent(event);
}

bool DBGrid::viewportEvent(QEvent* event) {
    const bool result = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize && m_proportional) applyWidths();
    return result;
}

}  // namespace platform::ui
