/*
 * Turns the working solution, or the selected saved solution when ComboBox1 is at index 1, into a
 * two-tank stock plan at the session's strength and litres. It shows each fertilizer's tank, g/l
 * dose and grams per tank, with an EC estimate in Label1. readPlan is the only place that reloads
 * m_plan. After each read it applies the spin boxes' concentration and tank volume, then the tank
 * choices stored in m_chosen. While the window is shown, calculator data changes schedule a
 * deferred re-read through m_reread. Button1 prints and Button2 writes a PDF recipe, each after a
 * fresh read.
 */
#include "calculator/Unit8.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>

#include "calculator/Recipe.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/TableGrid.h"
#include "platform/ui/WindowGeometry.h"
#include "session/CalculatorState.h"
#include "ui_Unit8.h"

using platform::db::Dataset;
using platform::db::DataSource;
using platform::text::formatGeneral;
using platform::ui::safeConnect;

namespace {

constexpr Qt::Alignment kNumber = Qt::AlignRight | Qt::AlignVCenter;
// Column indexes follow the order given to setColumns: 1 is "Бак" and 3 is "г на бак".
constexpr int kTankColumn = 1;
constexpr int kGramsColumn = 3;

}  // namespace

TForm8::TForm8(session::Session& session, QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::TForm8>()),
      m_session(session),
      m_reread(this, [this] { rereadWhenIdle(); }) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("Form8"));
    setWindowFlags(Qt::Window | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::ui::setOuterSize(this, 480, 440);
    platform::ui::centerOnScreen(this);
    // The concentration factor is a whole number from 10 to 500, starting at 100; concentrate()
    // still rounds it with qRound.
    ui->SpinEdit1->setIntegersOnly(true);
    ui->SpinEdit1->setRange(10, 500);
    ui->SpinEdit1->setSingleStep(10);
    ui->SpinEdit1->setValue(100);
    ui->SpinEdit1->setToolTip(QStringLiteral("Во сколько раз концентраты крепче рабочего раствора"));
    // The tank volume in litres ranges from 0.1 to 1000, starting at 10.
    ui->SpinEdit2->setRange(0.1, 1000);
    ui->SpinEdit2->setSingleStep(1);
    ui->SpinEdit2->setValue(10);
    ui->SpinEdit2->setToolTip(QStringLiteral("Объём каждого из баков A и B, л"));
    ui->dxDBGrid1->setColumns({{QStringLiteral("Удобрение"), 230},
                               {QStringLiteral("Бак"), 40, Qt::AlignCenter},
                               {QStringLiteral("г/л"), 70, kNumber},
                               {QStringLiteral("г на бак"), 90, kNumber}});
    ui->Label1->setToolTip(
        QStringLiteral("EC ≈ сумма катионов K, Ca и Mg в мг-экв/л, делённая на 10 (мг/л ÷ эквивалентная "
                       "масса: K 39,098, Ca 20,039, Mg 12,153)"));

    safeConnect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    safeConnect(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    safeConnect(ui->ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    safeConnect(ui->SpinEdit1, &QDoubleSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
    safeConnect(ui->SpinEdit1, &QAbstractSpinBox::editingFinished, this,
                [this] { ui->SpinEdit1->throwIfRefused(); });
    safeConnect(ui->SpinEdit2, &QDoubleSpinBox::valueChanged, this, [this] { SpinEdit2Change(); });
    safeConnect(ui->SpinEdit2, &QAbstractSpinBox::editingFinished, this,
                [this] { ui->SpinEdit2->throwIfRefused(); });
    // Clicks on the tank column toggle that line's tank (see dxDBGrid1CellClick).
    safeConnect(ui->dxDBGrid1, &platform::ui::TableGrid::cellClicked, this,
                [this](int row, int column) { dxDBGrid1CellClick(row, column); });

    // While shown, the window follows what the calculator changes: doses, lines, the crop, the
    // selected saved solution, targets, strength and litres, compositions. Reading moves only
    // through the lines, which it does not watch for moves.
    schema::Tables& t = m_session.tables;
    const auto changed = [this](Dataset::Change what) {
        // Both watchers only schedule a re-read while the window is visible; a hidden window is
        // read again by showEvent when it next appears.
        if (what != Dataset::Change::Scroll && isVisible()) m_reread.schedule();
    };
    const auto moved = [this] {
        if (isVisible()) m_reread.schedule();
    };
    for (DataSource* s : {&t.DS_rachet, &t.DS_SAVE_RAR, &t.DataSource2, &t.DS_SOSTAV, &t.DS_Element})
        connect(s, &DataSource::dataChange, this, changed);
    for (DataSource* s : {&t.DataSource3, &t.DS_HEAD_RAR}) connect(s, &DataSource::dataChange, this, moved);
}

TForm8::~TForm8() = default;

void TForm8::open() { platform::ui::showOrRaise(this); }

void TForm8::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Posting and reading run through runHandler because readPlan can throw.
    platform::ui::runHandler([this] {
        // A dose still being typed in the calculator belongs to the solution.
        platform::ui::postPendingGridEdits();
        readPlan();
    });
}

void TForm8::rereadWhenIdle() {
    if (!isVisible()) return;
    // Reading moves through the lines, which would post a row the user is editing; its post
    // brings the window back here. Closed tables (a connection cycle) are read once reopened.
    schema::Tables& t = m_session.tables;
    // A table that is editing, inserting or closed stops the read, because reading would post or
    // fail. The post or reopen fires a change again, and that schedules a new try.
    for (const Dataset* d : {&t.T_rachet, &t.T_save_rar, &t.ADOTable2, &t.ADOTable3, &t.T_HEAD_RAR})
        if (d->state() != Dataset::State::Browse) return;
    platform::ui::runHandler([this] { readPlan(); });
}

void TForm8::readPlan() {
    const auto source =
        ui->ComboBox1->currentIndex() == 1 ? calc::StockSource::Saved : calc::StockSource::Working;
    const calc::CalculatorState& state = m_session.calculator();
    try {
        m_plan = calc::readStockPlan(m_session.tables, source, state.strength, state.litres);
    } catch (...) {
        m_plan = calc::StockPlan{};
        showPlan();
        throw;
    }
    // The read result is given the spin boxes' current factor and volume before any grams are
    // shown.
    m_plan.concentrate = concentrate();
    // Tank choices are stored by fertilizer, so they survive re-reads and switching between the
    // working and saved source.
    for (calc::StockLine& line : m_plan.lines)
        if (const auto chosen = m_chosen.constFind(line.fertilizer); chosen != m_chosen.cend())
            line.tank = *chosen;
    showPlan();
}

calc::Concentrate TForm8::concentrate() const {
    return {qRound(ui->SpinEdit1->value()), ui->SpinEdit2->value()};
}

void TForm8::showPlan() {
    std::vector<QStringList> rows;
    for (const calc::StockLine& l : m_plan.lines)
        rows.push_back({l.name, calc::tankName(l.tank), formatGeneral(l.dose),
                        formatGeneral(calc::gramsPerTank(l.dose, m_plan.concentrate))});
    ui->dxDBGrid1->setRows(rows);
    // Lines flagged as a calcium conflict are shown in red, with a tooltip telling the user to
    // dissolve them separately.
    for (int r = 0; r < int(m_plan.lines.size()); ++r)
        if (m_plan.lines[size_t(r)].rule.conflict) {
            ui->dxDBGrid1->setRowTextColor(r, Qt::red);
            ui->dxDBGrid1->setRowToolTip(r, QStringLiteral("Ca вместе с P/S: растворять отдельно"));
        }
    ui->Label1->setText(calc::ecText(m_plan.ec));
}

void TForm8::ComboBox1Change() { readPlan(); }

// Only the grams column changes: the doses and tanks stay as read, so no re-read is needed.
void TForm8::SpinEdit1Change() {
    m_plan.concentrate = concentrate();
    for (int r = 0; r < int(m_plan.lines.size()); ++r)
        ui->dxDBGrid1->setText(
            r, kGramsColumn,
            formatGeneral(calc::gramsPerTank(m_plan.lines[size_t(r)].dose, m_plan.concentrate)));
}

// The tank volume enters gramsPerTank through the same concentrate() value, so the same refresh is
// used.
void TForm8::SpinEdit2Change() { SpinEdit1Change(); }

void TForm8::dxDBGrid1CellClick(int row, int column) {
    // Ignores clicks outside the tank column and rows beyond the plan, including a negative row.
    if (column != kTankColumn || row < 0 || row >= int(m_plan.lines.size())) return;
    calc::StockLine& line = m_plan.lines[size_t(row)];
    line.tank = calc::otherTank(line.tank);
    // Stores the new tank so the next readPlan applies it to this fertilizer.
    m_chosen.insert(line.fertilizer, line.tank);
    ui->dxDBGrid1->setText(row, kTankColumn, calc::tankName(line.tank));
}

void TForm8::Button1Click() {
    // A pending edit is posted and the plan read again, so the printout matches the calculator;
    // requireLines is checked before the dialog opens.
    platform::ui::postPendingGridEdits();
    readPlan();
    calc::requireLines(m_plan);
    QPrinter printer(QPrinter::HighResolution);
    calc::setUpRecipePage(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать рецепта"));
    // Cancelling the dialog returns without printing.
    if (dialog.exec() != QDialog::Accepted) return;
    platform::ui::BusyCursor busy;
    calc::printRecipe(m_plan, printer);
}

void TForm8::Button2Click() {
    platform::ui::postPendingGridEdits();
    readPlan();
    calc::requireLines(m_plan);
    // The file goes to the process's current directory under a fixed name, not to a folder the
    // user picks.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("Рецепт.pdf"));
    {
        platform::ui::BusyCursor busy;
        calc::writeRecipePdf(m_plan, path);
    }
    platform::ui::Application::messageBox(
        QStringLiteral("Рецепт записан в файл ") + QDir::toNativeSeparators(path), QStringLiteral("Инфо"),
        QMessageBox::Ok);
}
