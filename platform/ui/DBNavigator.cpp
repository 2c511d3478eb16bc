/*
 * A row of glyph buttons (insert, delete, post) that act on a data source's dataset and enable
 * themselves from its state. setButtons builds one GlyphButton per distinct kind and keeps m_order
 * and m_buttons index-parallel, a pairing that button() and updateButtons depend on. Data and
 * state changes of the source only schedule m_sync, and updateButtons runs when it fires or at
 * once through syncNow. press calls syncNow after acting, so the buttons already show the new
 * state when clicked is emitted.
 */
#include "platform/ui/DBNavigator.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>

#include "platform/ui/Application.h"

namespace platform::ui {

using db::Dataset;

namespace {

// A flat-bevelled button with a symbol drawn to its size, so it reads at 18 pixels as at 40.
class GlyphButton : public QToolButton {
  public:
    GlyphButton(DBNavigator::Button kind, QWidget* parent) : QToolButton(parent), m_kind(kind) {
        // Expanding lets the buttons share the navigator's size equally, and the one-pixel minimum
        // lets the layout shrink them as far as it needs.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(1, 1);
        // Taking focus on a click makes a grid's open cell editor hand over its text before the
        // button acts (a post must post what was typed).
        setFocusPolicy(Qt::StrongFocus);
    }

    // The 25-pixel hint matches the 25 per button that the navigator's sizeHint asks for.
    QSize sizeHint() const override { return {25, 25}; }
    QSize minimumSizeHint() const override { return {1, 1}; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        // Text and icon are cleared so the style draws only the bevel, and the symbol below is
        // drawn by hand.
        opt.text.clear();
        opt.icon = QIcon();
        p.drawComplexControl(QStyle::CC_ToolButton, opt);

        // The symbol fits a square half the shorter side: a 40x30 button gets a 15-pixel box at
        // its centre. Below 2 pixels, for buttons narrower than 4, only the bevel is drawn.
        const qreal side = std::min(width(), height()) * 0.5;
        if (side < 2) return;
        QRectF box(0, 0, side, side);
        box.moveCenter(QRectF(rect()).center());
        // A pressed button shifts its symbol by one pixel, the same way it moves its bevel.
        if (isDown()) box.translate(1, 1);
        QPen pen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // The stroke scales with the box but never goes below 1.5: side 15 gives 2.5, side 6 gives
        // 1.5.
        pen.setWidthF(std::max(1.5, side / 6));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = box.center();
        switch (m_kind) {
            case DBNavigator::Button::Insert:
                p.drawLine(QPointF(box.left(), c.y()), QPointF(box.right(), c.y()));
                p.drawLine(QPointF(c.x(), box.top()), QPointF(c.x(), box.bottom()));
                break;
            case DBNavigator::Button::Delete:
                p.drawLine(QPointF(box.left(), c.y()), QPointF(box.right(), c.y()));
                break;
            case DBNavigator::Button::Post: {
                QPainterPath tick;
                // The tick starts 55% down the left edge, dips to a point 38% across and near the
                // bottom, then rises to the top-right corner.
                tick.moveTo(box.left(), box.top() + box.height() * 0.55);
                tick.lineTo(box.left() + box.width() * 0.38, box.bottom() - box.height() * 0.1);
                tick.lineTo(box.right(), box.top() + box.height() * 0.1);
                p.drawPath(tick);
                break;
            }
        }
    }

  private:
    DBNavigator::Button m_kind;
};

QString nameOf(DBNavigator::Button b) {
    switch (b) {
        case DBNavigator::Button::Insert:
            return QStringLiteral("insert");
        case DBNavigator::Button::Delete:
            return QStringLiteral("delete");
        case DBNavigator::Button::Post:
            return QStringLiteral("post");
    }
    return {};
}

QString hintOf(DBNavigator::Button b) {
    switch (b) {
        case DBNavigator::Button::Insert:
            return QStringLiteral("Insert record");
        case DBNavigator::Button::Delete:
            return QStringLiteral("Delete record");
        case DBNavigator::Button::Post:
            return QStringLiteral("Post edit");
    }
    return {};
}

}  // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent), m_sync(this, [this] { updateButtons(); }) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setButtons({Button::Insert, Button::Delete, Button::Post});
}

DBNavigator::~DBNavigator() = default;

void DBNavigator::setButtons(const QList<Button>& buttons) {
    // Old buttons are deleted before the new ones are built, and their connections go with them.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_order.clear();
    for (Button b : buttons) {
        // Repeated kinds are skipped: {Post, Post, Insert} gives two buttons, Post then Insert.
        if (m_order.contains(b)) continue;
        auto* button = new GlyphButton(b, this);
        button->setObjectName(nameOf(b));
        button->setToolTip(hintOf(b));
        safeConnect(button, &QToolButton::clicked, this, [this, b] { press(b); });
        layout()->addWidget(button);
        m_order << b;
        m_buttons << button;
    }
    updateButtons();
    updateGeometry();
}

QAbstractButton* DBNavigator::button(Button which) const {
    const qsizetype i = m_order.indexOf(which);
    // A kind that setButtons was not given returns nullptr.
    return i < 0 ? nullptr : m_buttons[i];
}

void DBNavigator::setDataSource(db::DataSource* source) {
    disconnect(m_dataConnection);
    disconnect(m_stateConnection);
    m_source = source;
    if (source) {
        m_dataConnection = connect(source, &db::DataSource::dataChange, this, [this] { m_sync.schedule(); });
        m_stateConnection =
            connect(source, &db::DataSource::stateChange, this, [this] { m_sync.schedule(); });
    }
    syncNow();
}

void DBNavigator::syncNow() { m_sync.run(); }

void DBNavigator::updateButtons() {
    const Dataset* ds = m_source ? m_source->dataset() : nullptr;
    const bool open = ds && ds->isOpen();
    const bool editing =
        open && (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert);
    for (qsizetype i = 0; i < m_order.size(); ++i) {
        bool on = false;
        switch (m_order[i]) {
            case Button::Insert:
                on = open;
                break;
            case Button::Delete:
                // Delete needs an open dataset with at least one row, while Insert needs only an
                // open one.
                on = open && !ds->isEmpty();
                break;
            case Button::Post:
                // Post is enabled only in the Edit or Insert state, when there is a change to
                // commit.
                on = editing;
                break;
        }
        m_buttons[i]->setEnabled(on);
    }
}

void DBNavigator::press(Button which) {
    Dataset* ds = m_source ? m_source->dataset() : nullptr;
    // With no dataset the press still syncs and emits clicked, so listeners hear of every click.
    if (ds) {
        switch (which) {
            case Button::Insert:
                ds->insert();
                break;
            case Button::Delete:
                // The row is removed only when confirmRecordDelete returns true.
                if (confirmRecordDelete()) ds->remove();
                break;
            case Button::Post:
                ds->post();
                break;
        }
    }
    syncNow();
    Q_EMIT clicked(which);
}

// The width is 25 per button and never less than one button: three buttons give 75x25.
QSize DBNavigator::sizeHint() const { return {25 * int(std::max<qsizetype>(1, m_order.size())), 25}; }

// The minimum width is one pixel per button, the same as the buttons' own minimum size.
QSize DBNavigator::minimumSizeHint() const { return {int(m_order.size()), 1}; }

}  // namespace platform::ui
