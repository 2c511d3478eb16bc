// A test-only Qt plugin that the whole-program tests load into the program under test
// (QT_QPA_GENERIC_PLUGINS=velmoraprobe). It tells the test where widgets are and what they show;
// it never changes anything: the test types and clicks with real X input events.
//
// It listens on the local socket named by VELMORA_PROBE_SOCKET and answers one JSON object per
// line with one JSON object per line. Requests:
//   {"cmd":"windows"}                          visible top-level windows
//   {"cmd":"widget","path":"Form4/Button4"}    one widget by objectName path
//   {"cmd":"grid","path":"Form4/dxDBGrid3"}    a table view: columns, rows, cells, current cell
//   {"cmd":"cell","path":...,"row":R,"col":C}  a cell's global rectangle and text
//   {"cmd":"header","path":...,"col":C}        a header section's global rectangle
//   {"cmd":"fit","path":"Form4/dxDBGrid3"}     each cell on screen and each header caption of a
//                                              table view: its text, the room the style gives it
//                                              and the width it needs
//   {"cmd":"labels","path":"Form4"}            the same for the visible labels, buttons, group box
//                                              titles and spin boxes of a window
//   {"cmd":"focus"}                            the widget that has the keyboard focus
//   {"cmd":"keys"}                             how many keys and mouse presses the program received
//   {"cmd":"dialogs"}                          visible message boxes, menus, drop-down lists, tooltips
//   {"cmd":"shot","file":"/tmp/x.png"}         a picture of the whole screen
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGenericPlugin>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

namespace {

// A rectangle as [x, y, width, height]. Every "rect", "frame" and "client" field of a reply has
// this form.
QJsonArray rectJson(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Only the top-left corner is mapped to the screen; the size is kept. So `local` must be in w's
// own coordinates. A cell rectangle from visualRect is in viewport coordinates, which is why
// callers pass the viewport and not the view.
QRect globalRect(const QWidget* w, const QRect& local) {
    return QRect(w->mapToGlobal(local.topLeft()), local.size());
}

// Builds the slash path that findWidget accepts. It walks up through the parents and stops at the
// widget's window. Ancestors with no objectName are left out. The widget itself shows as
// "(ClassName)" when it has no name. Example: a button "Button4" in an unnamed frame in window
// "Form4" gives "Form4/Button4".
QString pathOf(const QWidget* w) {
    QStringList parts;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty())
            parts.prepend(p->objectName());
        else if (p == w)
            parts.prepend(QLatin1Char('(') + QLatin1String(p->metaObject()->className()) + QLatin1Char(')'));
        // Stopping here keeps the window's own name as the first part and leaves out any widget
        // above the window, such as a dialog's parent.
        if (p->isWindow()) break;
    }
    return parts.join(QLatin1Char('/'));
}

// The first part is matched against top-level widgets. Each later part is looked up with
// findChild, which searches all descendants, so a path may skip containers in between; the first
// match found is used. Returns nullptr for an empty path, an unknown window or any missing part.
QWidget* findWidget(const QString& path) {
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return nullptr;
    QWidget* at = nullptr;
    // A visible window wins over a hidden one of the same name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == parts.first() && (!at || (w->isVisible() && !at->isVisible()))) at = w;
    for (qsizetype i = 1; at && i < parts.size(); ++i) at = at->findChild<QWidget*>(parts[i]);
    return at;
}

// The text a person sees for the common input and caption widgets. Any other class, such as a
// table view, gives an empty string.
QString textOf(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    return {};
}

// "frame" includes the window manager's decoration and "client" does not. The native id is sent as
// a decimal string, so a large id is not rounded as a JSON number would be; it is "0" while the
// window has no native handle.
QJsonObject windowJson(const QWidget* w) {
    QJsonObject o;
    o[QStringLiteral("name")] = w->objectName();
    o[QStringLiteral("class")] = QString::fromLatin1(w->metaObject()->className());
    o[QStringLiteral("title")] = w->windowTitle();
    o[QStringLiteral("active")] = w->isActiveWindow();
    o[QStringLiteral("modal")] = w->isModal();
    o[QStringLiteral("maximized")] = w->isMaximized();
    o[QStringLiteral("minimized")] = w->isMinimized();
    o[QStringLiteral("frame")] = rectJson(w->frameGeometry());
    o[QStringLiteral("client")] = rectJson(w->geometry());
    o[QStringLiteral("winid")] = QString::number(w->windowHandle() ? w->windowHandle()->winId() : 0);
    return o;
}

// The fields every widget reply shares. Kind-specific fields are added only for buttons, sliders,
// splitters and combo boxes. "window" nests the windowJson of the widget's top-level window, and
// "rect" is the whole widget in screen coordinates.
QJsonObject widgetJson(const QWidget* w) {
    QJsonObject o;
    o[QStringLiteral("found")] = true;
    o[QStringLiteral("path")] = pathOf(w);
    o[QStringLiteral("class")] = QString::fromLatin1(w->metaObject()->className());
    o[QStringLiteral("visible")] = w->isVisible();
    o[QStringLiteral("enabled")] = w->isEnabled();
    o[QStringLiteral("focus")] = w->hasFocus();
    o[QStringLiteral("rect")] = rectJson(globalRect(w, w->rect()));
    o[QStringLiteral("text")] = textOf(w);
    o[QStringLiteral("tooltip")] = w->toolTip();
    o[QStringLiteral("font")] = w->font().toString();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) o[QStringLiteral("checked")] = b->isChecked();
    if (auto* s = qobject_cast<const QSlider*>(w)) {
        o[QStringLiteral("value")] = s->value();
        o[QStringLiteral("minimum")] = s->minimum();
        o[QStringLiteral("maximum")] = s->maximum();
    }
    if (auto* sp = qobject_cast<const QSplitter*>(w)) {
        QJsonArray sizes;
        for (int v : sp->sizes()) sizes.append(v);
        o[QStringLiteral("sizes")] = sizes;
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QJsonArray items;
        for (int i = 0; i < c->count(); ++i) items.append(c->itemText(i));
        o[QStringLiteral("items")] = items;
        o[QStringLiteral("index")] = c->currentIndex();
    }
    o[QStringLiteral("window")] = windowJson(w->window());
    return o;
}

// The reply for a path or widget that cannot be resolved. The test tells it apart from a real
// answer by "found".
QJsonObject notFound(const QString& path) {
    return {{QStringLiteral("found"), false}, {QStringLiteral("path"), path}};
}

// Starts from the widget fields, and stops there when the view has no model. Otherwise it reads
// every model row, not only those on screen. "rows" is an array of rows, each an array of display
// texts indexed by column, hidden columns included; "columns" marks which are hidden.
QJsonObject gridJson(QTableView* v) {
    QJsonObject o = widgetJson(v);
    const QAbstractItemModel* m = v->model();
    if (!m) return o;
    QJsonArray columns;
    for (int c = 0; c < m->columnCount(); ++c) {
        columns.append(QJsonObject{{QStringLiteral("index"), c},
                                   {QStringLiteral("caption"), m->headerData(c, Qt::Horizontal).toString()},
                                   {QStringLiteral("hidden"), v->isColumnHidden(c)},
                                   {QStringLiteral("width"), v->columnWidth(c)}});
    }
    QJsonArray rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QJsonArray cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells.append(m->index(r, c).data(Qt::DisplayRole).toString());
        rows.append(cells);
    }
    o[QStringLiteral("columns")] = columns;
    o[QStringLiteral("rows")] = rows;
    const QModelIndex cur = v->currentIndex();
    // -1 for row and column when the view has no current cell.
    o[QStringLiteral("currentRow")] = cur.isValid() ? cur.row() : -1;
    o[QStringLiteral("currentColumn")] = cur.isValid() ? cur.column() : -1;
    o[QStringLiteral("viewport")] = rectJson(globalRect(v->viewport(), v->viewport()->rect()));
    // An open cell editor, if any.
    QWidget* editor = nullptr;
    // Item delegates parent their editors to the viewport. The focus may sit inside the editor,
    // for example in a spin box's line edit, so the walk goes up from the focus widget to the
    // first ancestor whose parent is the viewport.
    for (QWidget* f = QApplication::focusWidget(); f && !editor; f = f->parentWidget())
        if (f->parentWidget() == v->viewport()) editor = f;
    o[QStringLiteral("editing")] = editor != nullptr;
    if (editor) o[QStringLiteral("editorText")] = textOf(editor);
    return o;
}

// Row and column are checked against the model first, so an out-of-range request gives
// found=false. "shown" is true only when the cell's centre lies inside the viewport. A cell
// scrolled away, or more than half off the edge, reports false.
QJsonObject cellJson(QTableView* v, int row, int col) {
    const QAbstractItemModel* m = v->model();
    if (!m || row < 0 || col < 0 || row >= m->rowCount() || col >= m->columnCount())
        return {{QStringLiteral("found"), false}};
    const QModelIndex idx = m->index(row, col);
    const QRect r = v->visualRect(idx);
    return {{QStringLiteral("found"), true},
            {QStringLiteral("rect"), rectJson(globalRect(v->viewport(), r))},
            {QStringLiteral("shown"), v->viewport()->rect().contains(r.center())},
            {QStringLiteral("text"), idx.data(Qt::DisplayRole).toString()}};
}

// `col` is a logical index. sectionViewportPosition gives the rectangle after scrolling and
// section moves. "indicator" is 0 for no sort mark on this column, 1 for ascending and 2 for
// descending.
QJsonObject headerJson(QTableView* v, int col) {
    QHeaderView* h = v->horizontalHeader();
    if (col < 0 || col >= h->count()) return {{QStringLiteral("found"), false}};
    const QRect r(h->sectionViewportPosition(col), 0, h->sectionSize(col), h->height());
    return {{QStringLiteral("found"), true},
            {QStringLiteral("rect"), rectJson(globalRect(h->viewport(), r))},
            {QStringLiteral("indicator"), h->isSortIndicatorShown() && h->sortIndicatorSection() == col
                                              ? (h->sortIndicatorOrder() == Qt::AscendingOrder ? 1 : 2)
                                              : 0}};
}

// What a text needs in a font, laid out as the styles lay out item texts: a line break starts a
// new line; with wrap, so does a word that would not fit in `width`.
struct TextNeeds {
    // Width of the widest line and the sum of all line heights, in pixels.
    QSizeF size;
    // Lines the layout produced: one per line break, plus one per wrap when wrapping.
    int lines = 0;
};

// QTextLayout starts a new line at QChar::LineSeparator, so each '\n' is turned into one before
// layout.
TextNeeds textNeeds(const QString& text, const QFont& font, bool wrap = false, int width = 0) {
    QTextLayout layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    TextNeeds needs;
    qreal height = 0, widest = 0;
    layout.beginLayout();
    // needs.lines is counted in the loop's increment step, so it equals the number of valid lines
    // created.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++needs.lines) {
        // Without wrap, a line width of a million pixels means a line breaks only at a separator,
        // so naturalTextWidth is the full width of each line. With wrap, the line width is the
        // room; a single word wider than the room stays whole and makes the widest line exceed it.
        line.setLineWidth(wrap ? width : 1e6);
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    needs.size = {widest, height};
    return needs;
}

// A text is cut when it is wider than its room, or taller. Item views always draw a cell's or a
// caption's first line, whatever the height (singleLineShows); widgets clip it.
QJsonObject fitJson(const QString& text, const QRect& rect, const QSize& room, const TextNeeds& needs,
                    bool singleLineShows) {
    const bool cut = needs.size.width() > room.width() ||
                     (needs.size.height() > room.height() && (needs.lines > 1 || !singleLineShows));
    return {{QStringLiteral("text"), text},
            {QStringLiteral("rect"), rectJson(rect)},
            {QStringLiteral("room"), QJsonArray{room.width(), room.height()}},
            {QStringLiteral("needed"), QJsonArray{needs.size.width(), needs.size.height()}},
            {QStringLiteral("cut"), cut}};
}

// Every cell on screen of the visible columns and every visible header caption of a table view,
// measured the way the style draws them: a cell's text gets the cell less the style's text margin
// at either side (PM_FocusFrameHMargin + 1), a caption the header's label rectangle (less the room
// of a sort mark).
QJsonObject fitsJson(QTableView* v) {
    // Without a model there is nothing to measure, so the reply is found=false.
    const QAbstractItemModel* m = v->model();
    if (!m) return {{QStringLiteral("found"), false}};
    QStyle* style = v->style();
    // Example: a PM_FocusFrameHMargin of 2 gives a margin of 3. A 100-pixel-wide cell then leaves
    // 94 for its text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    QJsonArray cells;
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            if (v->isColumnHidden(c)) continue;
            const QModelIndex idx = m->index(r, c);
            const QRect rect = v->visualRect(idx);
            // Every model row is visited, but cells whose rectangle misses the viewport, because
            // they are scrolled away, are skipped.
            if (!v->viewport()->rect().intersects(rect)) continue;
            const QString text = idx.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) continue;  // a check box or an empty cell
            const QVariant font = idx.data(Qt::FontRole);
            // A font the model gives for this cell takes precedence over the view's font.
            const QFont cellFont = font.isValid() ? font.value<QFont>() : v->font();
            // The height is the full cell height, with no vertical margin taken off.
            const QSize room(rect.width() - 2 * margin, rect.height());
            QJsonObject cell = fitJson(text, globalRect(v->viewport(), rect), room,
                                       textNeeds(text, cellFont, v->wordWrap(), room.width()), true);
            cell[QStringLiteral("row")] = r;
            cell[QStringLiteral("col")] = c;
            cell[QStringLiteral("caption")] = m->headerData(c, Qt::Horizontal).toString();
            cells.append(cell);
        }
    }
    QJsonArray headers;
    QHeaderView* h = v->horizontalHeader();
    // Captions are measured only while the header is shown, so a hidden header gives an empty
    // "headers".
    if (h->isVisible()) {
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c)) continue;
            // The option is filled in the way a header section is described to the style.
            // subElementRect then returns the label rectangle the caption is drawn in.
            QStyleOptionHeader option;
            option.initFrom(h);
            option.state |= QStyle::State_Horizontal;
            option.orientation = Qt::Horizontal;
            option.section = c;
            option.text = m->headerData(c, Qt::Horizontal).toString();
            option.rect = QRect(h->sectionViewportPosition(c), 0, h->sectionSize(c), h->height());
            const QVariant align = m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
            option.textAlignment = align.isValid() ? Qt::Alignment(align.toInt()) : h->defaultAlignment();
            // Any sort mark on this column is put on the option, so SE_HeaderLabel leaves room for
            // it and the caption's room shrinks.
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == c)
                option.sortIndicator = h->sortIndicatorOrder() == Qt::AscendingOrder
                                           ? QStyleOptionHeader::SortDown
                                           : QStyleOptionHeader::SortUp;
            const QRect label = style->subElementRect(QStyle::SE_HeaderLabel, &option, h);
            // A caption wraps only when its alignment carries Qt::TextWordWrap, and then it wraps
            // within the label width.
            const bool wrap = option.textAlignment & Qt::TextWordWrap;
            QJsonObject header = fitJson(option.text, globalRect(h->viewport(), option.rect), label.size(),
                                         textNeeds(option.text, h->font(), wrap, label.width()), true);
            header[QStringLiteral("col")] = c;
            headers.append(header);
        }
    }
    // QFontInfo gives the family actually used, which differs from the requested one when that
    // font is not installed.
    return {{QStringLiteral("found"), true},
            {QStringLiteral("font"), QFontInfo(v->font()).family()},
            {QStringLiteral("cells"), cells},
            {QStringLiteral("headers"), headers}};
}

// The visible texts of a window that are not in a table view: labels, push buttons, group box
// titles, spin boxes. Each gets the room its widget gives the text.
QJsonObject labelsJson(QWidget* window) {
    // findChildren searches every descendant, so widgets inside nested containers are included.
    // Hidden widgets and unnamed ones are skipped, so each reported text has a path.
    QJsonArray texts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty()) continue;
        QString text;
        QRect room;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // textNeeds measures plain text without wrapping, so rich-text and word-wrapped labels
            // are left out.
            if (l->textFormat() == Qt::RichText || l->wordWrap()) continue;
            text = l->text();
            // The label's margin is taken off each side. Example: contents 100x20 with margin 2
            // leave 96x16.
            room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            // The '&' that marks a mnemonic is not drawn, so it is removed before measuring.
            // option.text keeps it, as the style receives it.
            text = QString(b->text()).remove(QLatin1Char('&'));
            QStyleOptionButton option;
            option.initFrom(b);
            option.text = b->text();
            room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            text = g->title();
            QStyleOptionGroupBox option;
            option.initFrom(g);
            option.text = g->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            option.textAlignment = g->alignment();
            option.lineWidth = 1;
            const QRect label =
                g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
            // The room runs from the label's left edge to the group box's right edge, at the
            // label's height.
            room = QRect(label.left(), label.top(), g->width() - label.left(), label.height());
        } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            // A spin box's text is drawn by its internal line edit, so that edit's contents
            // rectangle is the room. A spin box without one is skipped.
            auto* edit = s->findChild<QLineEdit*>();
            if (!edit) continue;
            text = s->text();
            // QLineEdit leaves 2 pixels at either side of its text.
            room = edit->contentsRect().adjusted(2, 0, -2, 0);
        } else {
            continue;
        }
        // Texts that are empty or only spaces are not reported.
        if (text.trimmed().isEmpty()) continue;
        QJsonObject item =
            fitJson(text, globalRect(w, w->rect()), room.size(), textNeeds(text, w->font()), false);
        item[QStringLiteral("path")] = pathOf(w);
        item[QStringLiteral("font")] = QFontInfo(w->font()).family();
        texts.append(item);
    }
    return {{QStringLiteral("found"), true}, {QStringLiteral("texts"), texts}};
}

// Only visible top-level widgets are classified, in this order: message box, menu, tooltip, other
// popup. A QMenu is a popup too, so it must be matched before the last branch.
QJsonObject dialogsJson() {
    QJsonArray boxes, menus, lists, tips;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            QJsonArray buttons;
            for (QAbstractButton* b : box->buttons())
                buttons.append(QJsonObject{{QStringLiteral("text"), b->text()},
                                           {QStringLiteral("rect"), rectJson(globalRect(b, b->rect()))}});
            boxes.append(QJsonObject{{QStringLiteral("title"), box->windowTitle()},
                                     {QStringLiteral("text"), box->text()},
                                     {QStringLiteral("active"), box->isActiveWindow()},
                                     {QStringLiteral("buttons"), buttons}});
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            QJsonArray actions;
            // actionGeometry is in menu coordinates, hence the mapping through the menu.
            // Separators appear as actions with empty text.
            for (QAction* a : menu->actions())
                actions.append(QJsonObject{
                    {QStringLiteral("text"), a->text()},
                    {QStringLiteral("enabled"), a->isEnabled()},
                    {QStringLiteral("rect"), rectJson(globalRect(menu, menu->actionGeometry(a)))}});
            menus.append(QJsonObject{{QStringLiteral("actions"), actions}});
        } else if (w->inherits("QTipLabel")) {
            // QTipLabel is Qt's internal tooltip class. It is found by class name and derives from
            // QLabel, so the cast reaches its text.
            auto* label = static_cast<QLabel*>(w);
            tips.append(QJsonObject{{QStringLiteral("text"), label->text()},
                                    {QStringLiteral("rect"), rectJson(w->frameGeometry())},
                                    {QStringLiteral("lineHeight"), label->fontMetrics().lineSpacing()}});
        } else if (w->windowType() == Qt::Popup) {
            // A drop-down list (a combo box's popup): its items and where they are.
            auto* view = w->findChild<QAbstractItemView*>();
            // A popup without an item view or model, such as a non-menu popup of another kind, is
            // skipped.
            if (!view || !view->model()) continue;
            QJsonArray items;
            // Rows are read under the view's root index. A list view shows its modelColumn, as a
            // combo box's popup does; other views use column 0.
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
                const auto* list = qobject_cast<const QListView*>(view);
                const QModelIndex idx =
                    view->model()->index(r, list ? list->modelColumn() : 0, view->rootIndex());
                const QRect rect = view->visualRect(idx);
                items.append(
                    QJsonObject{{QStringLiteral("text"), idx.data(Qt::DisplayRole).toString()},
                                {QStringLiteral("shown"), view->viewport()->rect().contains(rect.center())},
                                {QStringLiteral("rect"), rectJson(globalRect(view->viewport(), rect))}});
            }
            lists.append(QJsonObject{{QStringLiteral("items"), items}});
        }
    }
    return {{QStringLiteral("boxes"), boxes},
            {QStringLiteral("menus"), menus},
            {QStringLiteral("lists"), lists},
            {QStringLiteral("tips"), tips}};
}

// The keys the program received from the window system (a key the window manager takes, such as
// Alt+F4, never arrives here).
int s_keys = 0;
// The last key as QKeySequence text, modifiers included, for example "Ctrl+S".
QString s_lastKey;
// Mouse presses the program's windows received (the window manager's frame takes the others).
int s_presses = 0;

// Commands that need no path are answered first. Every other command resolves the path, and
// "widget" and "labels" accept any widget. The rest need a QTableView; any other widget gives
// found=false. An unknown command with an unresolvable path also answers found=false rather than
// an error.
QJsonObject answer(const QJsonObject& req) {
    const QString cmd = req.value(QStringLiteral("cmd")).toString();
    const QString path = req.value(QStringLiteral("path")).toString();
    if (cmd == QLatin1String("windows")) {
        QJsonArray list;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) list.append(windowJson(w));
        const QWidget* active = QApplication::activeWindow();
        return {{QStringLiteral("windows"), list},
                {QStringLiteral("active"), active ? active->objectName() : QString()},
                {QStringLiteral("modal"), QApplication::activeModalWidget() != nullptr}};
    }
    if (cmd == QLatin1String("focus")) {
        QWidget* f = QApplication::focusWidget();
        // With nothing focused, the reply is found=false with an empty path.
        return f ? widgetJson(f) : notFound(QString());
    }
    if (cmd == QLatin1String("dialogs")) return dialogsJson();
    if (cmd == QLatin1String("keys"))
        return {{QStringLiteral("count"), s_keys},
                {QStringLiteral("last"), s_lastKey},
                {QStringLiteral("presses"), s_presses}};
    if (cmd == QLatin1String("shot")) {
        QScreen* screen = QGuiApplication::primaryScreen();
        // grabWindow(0) captures the whole screen. ok is false when there is no screen or the save
        // fails, including when "file" is missing and the path is empty.
        const bool ok = screen && screen->grabWindow(0).save(req.value(QStringLiteral("file")).toString());
        return {{QStringLiteral("ok"), ok}};
    }
    QWidget* w = findWidget(path);
    if (!w) return notFound(path);
    if (cmd == QLatin1String("widget")) return widgetJson(w);
    if (cmd == QLatin1String("labels")) return labelsJson(w);
    auto* view = qobject_cast<QTableView*>(w);
    if (!view) return notFound(path);
    if (cmd == QLatin1String("grid")) return gridJson(view);
    if (cmd == QLatin1String("cell"))
        return cellJson(view, req.value(QStringLiteral("row")).toInt(),
                        req.value(QStringLiteral("col")).toInt());
    if (cmd == QLatin1String("header")) return headerJson(view, req.value(QStringLiteral("col")).toInt());
    if (cmd == QLatin1String("fit")) return fitsJson(view);
    return {{QStringLiteral("error"), QStringLiteral("unknown command ") + cmd}};
}

// Serves the local socket and, through an application-wide event filter, counts and logs input and
// window events. The filter sees each event before its target does.
class Probe : public QObject {
  public:
    explicit Probe(const QString& name) {
        // What happened to the windows, for the failure report of a test.
        qApp->installEventFilter(this);
        // Removes a socket left behind by an earlier run; otherwise listen would fail because the
        // name is taken.
        QLocalServer::removeServer(name);
        m_server.listen(name);
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            // All pending connections are taken in one go. Each socket's handlers use the socket
            // as context, so they go away with it when it is deleted after disconnecting.
            while (QLocalSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QLocalSocket::readyRead, s, [s] { serve(s); });
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        // A spontaneous press reaches a window object before the widget under it. Counting only on
        // window objects counts each press once, not once per widget it is delivered or propagated
        // to.
        if (t == QEvent::MouseButtonPress && event->spontaneous() && watched->isWindowType()) ++s_presses;
        // A key is counted only where it is delivered to the focus widget, so a key passed on to
        // parent widgets is not counted again.
        if (t == QEvent::KeyPress && event->spontaneous() && watched->isWidgetType() &&
            static_cast<QWidget*>(watched) == QApplication::focusWidget()) {
            const auto* k = static_cast<QKeyEvent*>(event);
            s_lastKey = QKeySequence(k->keyCombination()).toString();
            ++s_keys;
            qInfo("probe: key %s to %s", qPrintable(s_lastKey),
                  qPrintable(pathOf(static_cast<QWidget*>(watched))));
        }
        // Unlike the count, this logs every widget a press or double click reaches, parents it
        // propagates to included.
        if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) && event->spontaneous() &&
            watched->isWidgetType()) {
            qInfo("probe: %s to %s", t == QEvent::MouseButtonPress ? "press" : "double click",
                  qPrintable(pathOf(static_cast<QWidget*>(watched))));
        }
        // Only visible windows are logged, so layout passes on hidden windows stay out of the log.
        if (t == QEvent::Resize && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            static_cast<QWidget*>(watched)->isVisible()) {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            qInfo("probe: %s resized to %dx%d", qPrintable(watched->objectName()), size.width(),
                  size.height());
        }
        if (t == QEvent::Close || t == QEvent::Show || t == QEvent::Hide || t == QEvent::WindowActivate) {
            auto* w = qobject_cast<QWidget*>(watched);
            // Only named windows are logged. A tooltip or popup with no name leaves no line.
            if (w && w->isWindow() && !w->objectName().isEmpty())
                qInfo("probe: %s %s%s", qPrintable(w->objectName()),
                      t == QEvent::Close  ? "close"
                      : t == QEvent::Show ? "show"
                      : t == QEvent::Hide ? "hide"
                                          : "activate",
                      event->spontaneous() ? " (from the window system)" : "");
        }
        // The filter never consumes an event, so the program behaves as without the probe.
        return false;
    }

  private:
    // Answers every complete line already received. A partial line stays buffered until a later
    // readyRead completes it. A line that is not a JSON object yields an empty request, so it is
    // answered found=false with an empty path.
    static void serve(QLocalSocket* s) {
        while (s->canReadLine()) {
            const QJsonDocument doc = QJsonDocument::fromJson(s->readLine());
            const QJsonObject reply = answer(doc.object());
            // Each reply is one compact line ending in '\n', matching the one-line-per-request
            // framing the test reads.
            s->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
            s->flush();
        }
    }

    // Lives as long as the probe, so the socket keeps listening for the program's lifetime.
    QLocalServer m_server;
};

}  // namespace

// Qt loads this plugin when QT_QPA_GENERIC_PLUGINS names it, and calls create with the plugin's
// key and its arguments, both unused here.
class ProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
  public:
    QObject* create(const QString&, const QString&) override {
        const QString name = qEnvironmentVariable("VELMORA_PROBE_SOCKET");
        // Without VELMORA_PROBE_SOCKET no probe is made, so loading the plugin has no effect.
        if (name.isEmpty()) return nullptr;
        return new Probe(name);
    }
};

#include "ProbePlugin.moc"
