/*
 * Finds doses for the working solution's fertilizers against the current crop's targets for the
 * phase chosen in ComboBox1 (index 1 is Cvet, any other is Vega) at the session's strength. The
 * result is kept in m_proposal and listed in two grids; Button2 writes it into the tables and
 * closes. A phase change, showing the window, or any non-scroll change in DS_rachet or DataSource2
 * goes through forgetProposal. That clears the grids and disables Button2, so only a proposal from
 * the latest Button1 can be applied.
 */
#include "calculator/Unit7.h"

#include "platform/text/NumberText.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/TableGrid.h"
#include "platform/ui/WindowGeometry.h"
#include "session/CalculatorState.h"
#include "ui_Unit7.h"

using platform::text::formatGeneral;
using platform::ui::safeConnect;

namespace {

// Right alignment used for every numeric column in both grids.
constexpr Qt::Alignment kNumber = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

TForm7::TForm7(session::Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm7>()), m_session(session) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("Form7"));
    setWindowFlags(Qt::Window | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::ui::setOuterSize(this, 400, 560);
    platform::ui::centerOnScreen(this);
    ui->dxDBGrid1->setColumns({{QStringLiteral("Удобрение"), 270}, {QStringLiteral("г/л"), 80, kNumber}});
    ui->dxDBGrid2->setColumns({{QStringLiteral("Элемент"), 80},
                               {QStringLiteral("Цель"), 80, kNumber},
                               {QStringLiteral("Расчёт"), 80, kNumber},
                               {QStringLiteral("Откл., %"), 80, kNumber}});
    // Button2 stays disabled until showProposal has something to apply.
    ui->Button2->setEnabled(false);
    safeConnect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    safeConnect(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    safeConnect(ui->ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    // Doses found for other lines, another crop, other targets or another strength are not the
    // answer any more: "Применить" must not write them.
    const auto stale = [this](platform::db::Dataset::Change what) {
        // A Scroll change only moves the current row and leaves the data alone, so the proposal is
        // kept.
        if (what != platform::db::Dataset::Change::Scroll) forgetProposal();
    };
    connect(&m_session.tables.DS_rachet, &platform::db::DataSource::dataChange, this, stale);
    connect(&m_session.tables.DataSource2, &platform::db::DataSource::dataChange, this, stale);
}

TForm7::~TForm7() = default;

void TForm7::open() { platform::ui::showOrRaise(this); }

void TForm7::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // What was found last time may no longer fit the working solution, the crop or the strength.
    forgetProposal();
}

void TForm7::ComboBox1Change() { forgetProposal(); }

void TForm7::Button1Click() {
    // A dose still being typed in the calculator belongs to the working solution.
    platform::ui::postPendingGridEdits();
    forgetProposal();
    const calc::Phase phase = ui->ComboBox1->currentIndex() == 1 ? calc::Phase::Cvet : calc::Phase::Vega;
    {
        platform::ui::BusyCursor busy;
        // The busy cursor covers only the calculation and is gone before the grids are filled.
        m_proposal = std::make_unique<calc::DoseProposal>(
            calc::proposeDoses(m_session.tables, phase, m_session.calculator().strength));
    }
    showProposal();
}

void TForm7::Button2Click() {
    // Guards against a click when there is no current proposal.
    if (!m_proposal) return;
    {
        platform::ui::BusyCursor busy;
        calc::applyDoses(m_session.tables, *m_proposal);
    }
    close();
}

void TForm7::showProposal() {
    std::vector<QStringList> doses;
    // Each row shows the fertilizer name and its proposed dose in g/l.
    for (const auto& f : m_proposal->fertilizers) doses.push_back({f.name, formatGeneral(f.dose)});
    ui->dxDBGrid1->setRows(doses);
    std::vector<QStringList> elements;
    for (const auto& e : m_proposal->elements)
        elements.push_back({e.name, formatGeneral(e.target), formatGeneral(e.result),
                            e.deviation ? formatGeneral(*e.deviation) : QString()});
    ui->dxDBGrid2->setRows(elements);
    ui->Button2->setEnabled(true);
}

// Resets the proposal, empties both grids and disables Button2 as one step, so the three can never
// disagree.
void TForm7::forgetProposal() {
    m_proposal.reset();
    ui->dxDBGrid1->setRows({});
    ui->dxDBGrid2->setRows({});
    ui->Button2->setEnabled(false);
}
