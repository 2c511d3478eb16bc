#include "references/Unit2.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ListActions.h"
#include "platform/ui/WindowGeometry.h"
#include "ui_Unit2.h"

using platform::ui::BusyCursor;
using platform::ui::DBNavigator;
using platform::ui::GridColumn;
using platform::ui::safeConnect;
using platform::ui::SortMark;

namespace {

// The search box stays this wide however narrow the window gets, so it can still be typed into.
constexpr int kMinSearchWidth = 30;

}  // namespace

TForm2::TForm2(session::Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm2>()), m_session(session), m_t(session.tables) {
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    const editions::Edition& edition = session.edition;

    setUpGrids(edition);
    // The count fills the height of its bar, as the caption beside it does.
    platform::ui::reserveCountRoom(*ui->Label2, ui->Panel4->maximumHeight());
    ui->DBNavigator2->setDataSource(&m_t.DS_UDobRA);
    ui->DBNavigator4->setDataSource(&m_t.DS_SOSTAV);

    if (edition.splitPanels) {
        ui->RzSplitter1->setFixedPane(platform::ui::Splitter::Pane::Second);
        ui->RzSplitter1->setPosition(294);
    } else {
        useFixedPanes();
    }
    if (!edition.converter) ui->Button1->hide();
    if (edition.secondCompositionNavigator) {
        // Where the converter button would be: a second navigator on the composition.
        ui->Panel7Lead->changeSize(11, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        ui->DBNavigator3->setDataSource(&m_t.DS_SOSTAV);
        ui->DBNavigator3->show();
        ui->Panel5->setFixedHeight(36);
        ui->DBNavigator2->move(ui->DBNavigator2->x(), 6);
        safeConnect(ui->DBNavigator3, &DBNavigator::clicked, this,
                    [this](DBNavigator::Button b) { DBNavigator3Click(b); });
    }

    safeConnect(ui->Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    safeConnect(ui->dxDBGrid2, &platform::ui::DBGrid::headerClicked, this,
                [this] { dxDBGrid2ColumnClick(); });
    safeConnect(&m_t.DS_UDobRA, &platform::db::DataSource::dataChange, this,
                [this] { DS_UDobRADataChange(); });
    safeConnect(ui->DBNavigator4, &DBNavigator::clicked, this,
                [this](DBNavigator::Button b) { DBNavigator3Click(b); });
    safeConnect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // The grid's own clicked() reports clicks on cells only, and a fertilizer being entered has
    // no composition rows to click: any click into the grid counts.
    ui->dxDBGrid1->viewport()->installEventFilter(this);

    if (edition.splitPanels)
        platform::ui::setOuterSize(this, 627, 603);
    else
        platform::ui::setOuterSize(this, 429, 503);
    platform::ui::centerOnScreen(this);
}

TForm2::~TForm2() = default;

void TForm2::setUpGrids(const editions::Edition& edition) {
    auto* list = ui->dxDBGrid2;
    list->setColumns({GridColumn{QStringLiteral("dxDBGrid2name_udobra"), QStringLiteral("name_udobra"),
                                 QStringLiteral("Название"), 196}});
    list->setEditingEnabled(true);  // names are typed here
    list->setProportionalWidths(true);
    list->setScrollBars(platform::ui::ScrollBars::Vertical);
    list->setBackgroundColor(list->palette().color(QPalette::ToolTipBase));
    // The list starts in the query's order; the first header click sorts ascending.
    list->setSortMark(0, SortMark::Up);
    list->setDataSource(&m_t.DS_UDobRA);

    const bool fixedPanes = !edition.splitPanels;
    GridColumn element{QStringLiteral("dxDBGrid1name_element"), QStringLiteral("name_element"),
                       QStringLiteral("Название"), fixedPanes ? 117 : 100};
    element.editor = GridColumn::Editor::Lookup;
    element.dropDownRows = 19;
    GridColumn amount{QStringLiteral("dxDBGrid1kol_element"), QStringLiteral("kol_element"),
                      QStringLiteral("Кол-во, %"), fixedPanes ? 83 : 114};
    amount.editor = GridColumn::Editor::Spin;
    amount.minimum = 0.0001;
    amount.maximum = 100;
    amount.step = 0.0001;
    auto* composition = ui->dxDBGrid1;
    composition->setColumns({element, amount});
    composition->setProportionalWidths(true);
    composition->setScrollBars(platform::ui::ScrollBars::Vertical);
    if (!fixedPanes) {
        // Header and rows grow to show their whole text.
        composition->setWordWrap(true);
        composition->horizontalHeader()->setDefaultAlignment(
            Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
        composition->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    composition->setDataSource(&m_t.DS_SOSTAV);
}

void TForm2::useFixedPanes() {
    // The earlier layout: no split view; the two panes share the group box's width equally, which
    // is what halving both of them on every resize amounted to.
    auto* panes = new QWidget(ui->GroupBox1);
    panes->setObjectName(QStringLiteral("Panel2"));
    auto* row = new QHBoxLayout(panes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget* pane : {static_cast<QWidget*>(ui->GroupBox3), static_cast<QWidget*>(ui->RzPanel1)}) {
        // Narrower than their contents rather than unequal: the contents are clipped.
        pane->setMinimumWidth(1);
        row->addWidget(pane, 1);
    }
    delete ui->GroupBox1Layout->replaceWidget(ui->RzSplitter1, panes);
    delete ui->RzSplitter1;
    ui->RzSplitter1 = nullptr;

    ui->Button1->setFont(QFont());  // normal type, at the left of its bar
    ui->Panel7Lead->changeSize(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

int TForm2::splitterPosition() const {
    return ui->RzSplitter1 ? ui->RzSplitter1->position() : ui->GroupBox3->width();
}

void TForm2::setSplitterPosition(int position) {
    if (ui->RzSplitter1) ui->RzSplitter1->setPosition(position);
}

void TForm2::Edit1Change() {
    // Every keystroke filters the whole list, here and in the calculator.
    BusyCursor busy;
    platform::ui::searchList(m_t.T_Udobra, QStringLiteral("name_udobra"), ui->Edit1->text());
}

void TForm2::dxDBGrid2ColumnClick() {
    BusyCursor busy;  // the whole list is sorted again
    platform::ui::toggleSort(*ui->dxDBGrid2,
                             ui->dxDBGrid2->columnIndex(QStringLiteral("dxDBGrid2name_udobra")), m_t.T_Udobra,
                             QStringLiteral("name_udobra"));
}

void TForm2::DS_UDobRADataChange() {
    const QString count = QString::number(m_t.T_Udobra.recordCount());
    ui->Label2->setText(count);
    Q_EMIT fertilizerCountChanged(count);
}

void TForm2::FormResize() {
    // Each pane's group box fills its pane (of the split view, or of the equal halves), so of
    // halving the width only the search box is left to set.
    const int half = ui->GroupBox1->width() / 2;
    ui->Edit1->resize(std::max(half - 90, kMinSearchWidth), ui->Edit1->height());
}

void TForm2::dxDBGrid1Click() {
    if (m_t.T_Udobra.modified()) m_t.T_Udobra.post();
}

void TForm2::DBNavigator3Click(DBNavigator::Button button) {
    if (button == DBNavigator::Button::Insert && m_t.T_Udobra.modified()) m_t.T_Udobra.post();
}

void TForm2::Button1Click() { Q_EMIT converterRequested(); }

void TForm2::FormClose() { m_session.connectionCycle(); }

void TForm2::closeEvent(QCloseEvent* e) {
    // A close handler that fails keeps the window open.
    e->setAccepted(platform::ui::runHandler([this] { FormClose(); }));
}

void TForm2::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FormResize();
}

void TForm2::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    FormResize();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->dxDBGrid1->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        platform::ui::runHandler([this] { dxDBGrid1Click(); });
    return QWidget::eventFilter(watched, event);
}
