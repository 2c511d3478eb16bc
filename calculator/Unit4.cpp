/*
 * TForm4 is the calculator window. It binds its grids to the session's tables, lays its controls
 * out for the edition, either as split panels or as the fixed panes of earlier editions, and
 * passes user actions on to calc functions or to signals that outer code answers with dialogs. The
 * constructor's order matters. The calculator fields are installed before any grid is bound; the
 * grids are set up before useFixedPanes moves their containers; the layout is chosen before the
 * count label's room is reserved; and setUpMenus creates the actions before connectHandlers
 * connects them. Flags in session.edition decide which buttons, labels and sorting exist. Most
 * handlers wrap a calc call in a BusyCursor.
 */
#include "calculator/Unit4.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <optional>

#include "calculator/Calculation.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/GridWorkbook.h"
#include "platform/ui/ListActions.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/WindowGeometry.h"
#include "ui_Unit4.h"

using platform::ui::BusyCursor;
using platform::ui::DBNavigator;
using platform::ui::GridColumn;
using platform::ui::safeConnect;
using platform::ui::SortMark;

namespace {

const QColor kAqua(0, 255, 255);
const QColor kMoneyGreen(192, 220, 192);
const QColor kPeach(240, 202, 166);
const QColor kPhBlue(240, 251, 255);
// The search box never shrinks below a usable width, however small the window.
const int kMinSearchWidth = 40;

// Fills only name, field, caption, width and color; every other GridColumn setting keeps its
// default until a helper such as spin or hidden changes it.
GridColumn column(const QString& name, const QString& field, const QString& caption, int width,
                  QColor color = QColor()) {
    GridColumn c;
    c.name = name;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.color = color;
    return c;
}

// The minimum defaults to 0, so only columns that pass a negative minimum accept negative values,
// as the two target columns do with ±1e9.
GridColumn spin(GridColumn c, double max, double step, double min = 0) {
    c.editor = GridColumn::Editor::Spin;
    c.minimum = min;
    c.maximum = max;
    c.step = step;
    return c;
}

// Keeps key columns such as id_konc, id_kult and id_el in the column set without showing them.
GridColumn hidden(GridColumn c) {
    c.visible = false;
    return c;
}

// Each fragment already ends in a space. Joining the fragments with line feeds puts each one on
// its own tooltip line.
QString mixingOrderHint() {
    const char* lines[] = {"Для того, чтобы ничего не выпадало в осадок, всегда ",
                           "смешивайте компоненты строго в следующей ",
                           "последовательности: ",
                           "-------------------------- ",
                           "1. Кальциевая селитра ",
                           "2. Монофосфат калия ",
                           "3. Комплексное удобрение ",
                           "4. Сульфат калия ",
                           "5. Сульфат магния ",
                           "-------------------------- ",
                           "1. Аммиачная селитра ",
                           "2. Калиевая селитра ",
                           "3. Монофосфат калия ",
                           "4. Кальциевая селитра ",
                           "5. Микро ",
                           "6. Сульфат магния"};
    // Plain text with line feeds: a tooltip shows each line as a line (a carriage return would
    // only be a blank, and the hint one long paragraph).
    QStringList out;
    // The literals are UTF-8 Cyrillic, so they are decoded as UTF-8 rather than as Latin-1.
    for (const char* l : lines) out << QString::fromUtf8(l);
    return out.join(u'\n');
}

}  // namespace

TForm4::TForm4(session::Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm4>()), m_session(session), m_t(session.tables) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("Form4"));
    // Makes the widget a top-level window of its own even when it is given a parent.
    setWindowFlag(Qt::Window);
    // The user may make the window smaller than its contents want; the split panels give way.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    platform::ui::setOuterSize(this, 936, 738);
    platform::ui::centerOnScreen(this);

    // Installed on the tables before setUpGrids binds any grid to them.
    calc::installCalcFields(m_t, session.calculator());
    setUpGrids();

    // The two paths are exclusive. useFixedPanes deletes the splitters, so after it splitter()
    // returns null for every index.
    if (session.edition.splitPanels)
        useSplitPanels();
    else
        useFixedPanes();
    // The count's font is final now (normal type in the fixed panes); its row is as high as it.
    platform::ui::reserveCountRoom(*ui->Label6, ui->Label6->sizeHint().height());

    ui->Label4->setVisible(session.edition.strengthLabels);
    ui->Label3->setVisible(session.edition.strengthLabels);
    ui->Panel11->setToolTip(mixingOrderHint());
    // The extra row is added only when at least one of the two edition features is on.
    if (session.edition.doseSolver || session.edition.stockSolutions) addEditionButtons();

    setUpMenus();
    connectHandlers();
}

// The buttons are parented to GroupBox2, and the row is appended at the end of its layout. Button7
// and Button8 stay null when their edition flag is off, and they are connected here rather than in
// connectHandlers.
void TForm4::addEditionButtons() {
    // Edition 2.0 only: a row of its own under "Сохранить" and "Рассчитать >>", so that the
    // earlier editions' window stays as it was.
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    if (m_session.edition.doseSolver) {
        Button7 = new QPushButton(QStringLiteral("Подбор доз..."), ui->GroupBox2);
        Button7->setObjectName(QStringLiteral("Button7"));
        Button7->setToolTip(QStringLiteral("Дозы удобрений рабочего раствора под цели культуры"));
        row->addWidget(Button7);
        safeConnect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    }
    if (m_session.edition.stockSolutions) {
        Button8 = new QPushButton(QStringLiteral("Маточные растворы..."), ui->GroupBox2);
        Button8->setObjectName(QStringLiteral("Button8"));
        Button8->setToolTip(
            QStringLiteral("Концентраты A и B с граммами на бак, оценка EC и печатный рецепт"));
        row->addWidget(Button8);
        safeConnect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    }
    row->addStretch();
    ui->gb2Layout->addLayout(row);
}

// The window only raises the request; whoever listens opens the dose dialog.
void TForm4::Button7Click() { Q_EMIT doseSolverRequested(); }

void TForm4::Button8Click() { Q_EMIT stockSolutionsRequested(); }

TForm4::~TForm4() = default;

// Must run before connectHandlers, which connects N1, N5, N2, N3, N4 and EXCEL1. PopupMenu1
// belongs to the saved-solution names grid, and PopupMenu2 to that solution's lines.
void TForm4::setUpMenus() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("изменить название"));
    N1->setObjectName(QStringLiteral("N1"));
    N5 = PopupMenu1->addAction(QStringLiteral("удалить р-р"));
    N5->setObjectName(QStringLiteral("N5"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    N2 = PopupMenu2->addAction(QStringLiteral("Добавить удобрение"));
    N2->setObjectName(QStringLiteral("N2"));
    N3 = PopupMenu2->addAction(QStringLiteral("Удалить удобрение"));
    N3->setObjectName(QStringLiteral("N3"));
    N4 = PopupMenu2->addAction(QStringLiteral("Рассчитать"));
    N4->setObjectName(QStringLiteral("N4"));
    EXCEL1 = PopupMenu2->addAction(QStringLiteral("Выгрузить в EXCEL"));
    EXCEL1->setObjectName(QStringLiteral("EXCEL1"));
    // With a custom policy the grids emit customContextMenuRequested with positions in viewport
    // coordinates; the lambdas below map them from the viewport to global coordinates.
    ui->dxDBGrid5->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->dxDBGrid4->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->dxDBGrid5, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(ui->dxDBGrid5->viewport()->mapToGlobal(p)); });
    connect(ui->dxDBGrid4, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(ui->dxDBGrid4->viewport()->mapToGlobal(p)); });
}

// The crop, saved-name and saved-line grids share the palette's tooltip background, taken once
// here.
void TForm4::setUpGrids() {
    auto& t = m_t;
    const QColor tooltip = palette().color(QPalette::ToolTipBase);

    // Fertilizer list: the fertilizer reference's own query.
    ui->dxDBGrid1->setDataSource(&t.DS_UDobRA);
    ui->dxDBGrid1->setColumns({column(QStringLiteral("dxDBGrid1name_udobra"), QStringLiteral("name_udobra"),
                                      QStringLiteral("Названия"), 245)});
    ui->dxDBGrid1->setEditingEnabled(false);
    ui->dxDBGrid1->setScrollBars(platform::ui::ScrollBars::Vertical);
    ui->dxDBGrid1->setProportionalWidths(true);
    // Shows the name column as sorted down from the start; dxDBGrid1ColumnClick toggles it later.
    ui->dxDBGrid1->setSortMark(0, SortMark::Down);

    // Working solution.
    ui->dxDBGrid2->setDataSource(&t.DS_rachet);
    // Only the dose column is a spin editor, from 0 to 10000 g/l in steps of 0.01.
    ui->dxDBGrid2->setColumns({column(QStringLiteral("dxDBGrid2name"), QStringLiteral("name"),
                                      QStringLiteral("Название удобрения"), 140),
                               spin(column(QStringLiteral("dxDBGrid2kol"), QStringLiteral("kol"),
                                           QStringLiteral("Кол-во г/л."), 62, kAqua),
                                    10000, 0.01)});
    ui->dxDBGrid2->setScrollBars(platform::ui::ScrollBars::None);

    // Concentrations: the crop's targets, results and the strength columns.
    ui->dxDBGrid3->setDataSource(&t.DataSource2);
    GridColumn element =
        column(QStringLiteral("dxDBGrid3name_el"), QStringLiteral("name_el"), QStringLiteral("Элемент"), 52);
    element.editor = GridColumn::Editor::Lookup;
    GridColumn result = column(QStringLiteral("dxDBGrid3rachet"), QStringLiteral("rachet"),
                               QStringLiteral("Расчёт"), 55, kAqua);
    GridColumn vegaCalc = column(QStringLiteral("dxDBGrid3vaga_calc"), QStringLiteral("vaga_calc"),
                                 QStringLiteral("В100%"), 55, kMoneyGreen);
    // The strength columns are computed from the targets, so they are read-only; RxSlider1Change
    // renames their captions.
    vegaCalc.readOnly = true;
    GridColumn cvetCalc = column(QStringLiteral("dxDBGrid3cvet_calc"), QStringLiteral("cvet_calc"),
                                 QStringLiteral("Ц100%"), 52, kPeach);
    cvetCalc.readOnly = true;
    ui->dxDBGrid3->setColumns({hidden(column(QStringLiteral("dxDBGrid3id_konc"), QStringLiteral("id_konc"),
                                             QStringLiteral("id_konc"), 40)),
                               element,
                               spin(column(QStringLiteral("dxDBGrid3vega"), QStringLiteral("vega"),
                                           QStringLiteral("Вега"), 55, kMoneyGreen),
                                    1e9, 1, -1e9),
                               spin(column(QStringLiteral("dxDBGrid3cvet"), QStringLiteral("cvet"),
                                           QStringLiteral("Цвет"), 55, kPeach),
                                    1e9, 1, -1e9),
                               result, vegaCalc, cvetCalc,
                               hidden(column(QStringLiteral("dxDBGrid3id_kult"), QStringLiteral("id_kult"),
                                             QStringLiteral("id_kult"), 40)),
                               hidden(column(QStringLiteral("dxDBGrid3id_el"), QStringLiteral("id_el"),
                                             QStringLiteral("id_el"), 40))});
    ui->dxDBGrid3->setScrollBars(platform::ui::ScrollBars::Vertical);
    ui->dxDBGrid3->setKeyboardInsertDelete(true);

    // Crops.
    ui->dxDBGrid6->setDataSource(&t.DataSource3);
    ui->dxDBGrid6->setColumns(
        {hidden(column(QStringLiteral("dxDBGrid6id_kult"), QStringLiteral("id_kult"),
                       QStringLiteral("id_kult"), 40)),
         column(QStringLiteral("dxDBGrid6name_kult"), QStringLiteral("name_kult"), QStringLiteral("Название"),
                217),
         column(QStringLiteral("dxDBGrid6ph"), QStringLiteral("ph"), QStringLiteral("ph"), 54, kPhBlue)});
    ui->dxDBGrid6->setBackgroundColor(tooltip);
    ui->dxDBGrid6->setKeyboardInsertDelete(true);
    // Three navigators on the same crop source, each showing one button: insert, delete and post.
    ui->DBNavigator1->setDataSource(&t.DataSource3);
    ui->DBNavigator1->setButtons({DBNavigator::Button::Insert});
    ui->DBNavigator2->setDataSource(&t.DataSource3);
    ui->DBNavigator2->setButtons({DBNavigator::Button::Delete});
    ui->DBNavigator3->setDataSource(&t.DataSource3);
    ui->DBNavigator3->setButtons({DBNavigator::Button::Post});
    for (auto* n : {ui->DBNavigator1, ui->DBNavigator2, ui->DBNavigator3}) n->setFixedSize(40, 25);

    // Saved solutions: names and lines.
    ui->dxDBGrid5->setDataSource(&t.DS_HEAD_RAR);
    ui->dxDBGrid5->setColumns({column(QStringLiteral("dxDBGrid5name_rar"), QStringLiteral("name_rar"),
                                      QStringLiteral("Имя раствора"), 90)});
    ui->dxDBGrid5->setBackgroundColor(tooltip);
    ui->dxDBGrid5->setKeyboardInsertDelete(true);
    // Sorting saved names is an edition feature; dxDBGrid5ColumnClick checks the same flag.
    if (m_session.edition.sortSavedNames) ui->dxDBGrid5->setSortMark(0, SortMark::Down);
    ui->dxDBGrid4->setDataSource(&t.DS_SAVE_RAR);
    GridColumn perLitres = column(QStringLiteral("dxDBGrid4Column3"), QStringLiteral("kol_temp"),
                                  QStringLiteral("Кол-во г/1л."), 70);
    perLitres.readOnly = true;
    GridColumn savedName =
        column(QStringLiteral("dxDBGrid4Column2"), QStringLiteral("name"), QStringLiteral("Название"), 155);
    savedName.readOnly = true;
    // Name and per-litres columns are read-only; only the dose can be edited, from 0 to 100 g/l in
    // steps of 0.01.
    ui->dxDBGrid4->setColumns({savedName,
                               spin(column(QStringLiteral("dxDBGrid4kol"), QStringLiteral("kol"),
                                           QStringLiteral("Кол-во г/л."), 63),
                                    100, 0.01),
                               perLitres});
    ui->dxDBGrid4->setBackgroundColor(tooltip);
    ui->dxDBGrid4->setKeyboardInsertDelete(true);
}

// Every handler goes through safeConnect, except the two context-menu popups connected in
// setUpMenus.
void TForm4::connectHandlers() {
    auto& t = m_t;
    // Every edit of the search text runs a new search over the fertilizer list.
    safeConnect(ui->Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    safeConnect(ui->dxDBGrid1, &platform::ui::DBGrid::headerClicked, this,
                [this] { dxDBGrid1ColumnClick(); });
    // A double click in the fertilizer list adds it, like the arrow button; a double click in the
    // working solution removes the line, like Button2.
    safeConnect(ui->dxDBGrid1, &platform::ui::DBGrid::doubleClicked, this, [this] { Button1Click(); });
    safeConnect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    safeConnect(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    safeConnect(ui->dxDBGrid2, &platform::ui::DBGrid::doubleClicked, this, [this] { Button2Click(); });
    safeConnect(ui->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    safeConnect(ui->dxDBGrid2, &platform::ui::DBGrid::clicked, this, [this] { dxDBGrid2Click(); });
    safeConnect(ui->Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    safeConnect(ui->Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    safeConnect(ui->dxDBGrid6, &platform::ui::DBGrid::clicked, this, [this] { dxDBGrid6Click(); });
    // Posting a crop row completes its targets, the same as clicking a crop.
    safeConnect(&t.ADOTable3, &platform::db::Dataset::afterPost, this, [this] { ADOTable3AfterPost(); });
    safeConnect(ui->RxSlider1, &QSlider::valueChanged, this, [this] { RxSlider1Change(); });
    safeConnect(ui->dxDBGrid5, &platform::ui::DBGrid::clicked, this, [this] { dxDBGrid5Click(); });
    // Releasing a key reevaluates the selected saved solution, so moving through the names with
    // the arrow keys updates it just as clicking does.
    safeConnect(ui->dxDBGrid5, &platform::ui::DBGrid::keyReleased, this, [this] { dxDBGrid5KeyUp(); });
    safeConnect(ui->dxDBGrid5, &platform::ui::DBGrid::headerClicked, this,
                [this] { dxDBGrid5ColumnClick(); });
    safeConnect(N1, &QAction::triggered, this, [this] { N1Click(); });
    safeConnect(N5, &QAction::triggered, this, [this] { N5Click(); });
    safeConnect(N2, &QAction::triggered, this, [this] { N2Click(); });
    safeConnect(N3, &QAction::triggered, this, [this] { N3Click(); });
    safeConnect(N4, &QAction::triggered, this, [this] { N4Click(); });
    safeConnect(EXCEL1, &QAction::triggered, this, [this] { EXCEL1Click(); });
    safeConnect(ui->RxSpinEdit1, &platform::ui::DecimalSpinBox::editTextChanged, this,
                [this] { RxSpinEdit1Change(); });
    // Leaving the litres box lets the spin box raise its refusal through safeConnect, after
    // RxSpinEdit1Change has already taken the typed value.
    safeConnect(ui->RxSpinEdit1, &QAbstractSpinBox::editingFinished, this,
                [this] { ui->RxSpinEdit1->throwIfRefused(); });
}

// Both arrays are indexed 1 to 5 like splitter(); entry 0 only fills the slot.
void TForm4::useSplitPanels() {
    // Bar widths and the designed positions.
    const int bars[] = {0, 7, 7, 6, 6, 6};
    const int positions[] = {0, 577, 355, 258, 307, 416};
    for (int i = 1; i <= 5; ++i) {
        splitter(i)->setHandleWidth(bars[i]);
        splitter(i)->setPosition(positions[i]);
    }
}

namespace {

// Created without a parent; the widget is adopted when it is added to a layout below.
QWidget* panel(const QString& name) {
    auto* w = new QWidget;
    w->setObjectName(name);
    return w;
}

// No margins and two pixels of spacing; some callers then narrow the spacing further.
template <typename Layout>
Layout* bareLayout(QWidget* owner) {
    auto* l = new Layout(owner);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    return l;
}

}  // namespace

// Order matters: every control is moved into the new panels before the splitters that held them
// are deleted.
void TForm4::useFixedPanes() {
    // The earlier editions' calculator: fixed panes instead of split panels. The same controls
    // move into docked panels; the split panels go.
    //   left:  [ "Удобрения:" | the arrow column (40) | "Состав раствора:" ]  (344 high)
    //          [ "Готовые растворы:": "Название:" | ... | litres (67) | "Состав:" ]
    //   right: "Концентрация элементов: мг/л." (350 wide): grid, "Концентрация:", "Культура:" (187)
    QWidget* left = panel(QStringLiteral("Panel1"));
    QWidget* upper = panel(QStringLiteral("Panel2"));
    QWidget* arrows = panel(QStringLiteral("Panel3"));
    QWidget* right = panel(QStringLiteral("Panel4"));
    QWidget* cropPanel = panel(QStringLiteral("Panel5"));

    // The arrow buttons leave "Удобрения:" for a column of their own, placed as designed.
    arrows->setFixedWidth(40);
    // Absolute geometry with no layout, so the three buttons keep their vertical places inside the
    // 40-pixel column however tall it is.
    const std::pair<QPushButton*, int> placed[] = {{ui->Button1, 8}, {ui->Button2, 80}, {ui->Button3, 312}};
    for (auto [button, top] : placed) {
        button->setParent(arrows);
        button->setGeometry(2, top, 36, 30);
        button->show();
    }

    auto* upperRow = bareLayout<QHBoxLayout>(upper);
    // Zero spacing here, so the arrow column sits directly between the two group boxes.
    upperRow->setSpacing(0);
    upperRow->addWidget(ui->GroupBox1, 1);
    upperRow->addWidget(arrows);
    upperRow->addWidget(ui->GroupBox2, 1);
    upper->setFixedHeight(344);

    auto* leftColumn = bareLayout<QVBoxLayout>(left);
    leftColumn->addWidget(upper);
    leftColumn->addWidget(ui->GroupBox3, 1);

    // "Название:" docked left, "Состав:" docked right with the litres box beside it; the resize
    // rule gives the two equal halves of what the litres box leaves.
    auto* savedRow = qobject_cast<QBoxLayout*>(ui->GroupBox3->layout());
    // Lines up the names, the litres box and the lines of the saved solution side by side.
    savedRow->setDirection(QBoxLayout::LeftToRight);
    savedRow->setSpacing(0);
    savedRow->setContentsMargins(0, savedRow->contentsMargins().top(), 0,
                                 savedRow->contentsMargins().bottom());
    savedRow->addWidget(ui->GroupBox5, 1);
    savedRow->addWidget(ui->GroupBox7);
    savedRow->addWidget(ui->GroupBox6, 1);
    // Equal halves whatever the contents want: the contents are clipped instead.
    for (QWidget* half : {static_cast<QWidget*>(ui->GroupBox5), static_cast<QWidget*>(ui->GroupBox6),
                          static_cast<QWidget*>(ui->GroupBox1), static_cast<QWidget*>(ui->GroupBox2)}) {
        // An Ignored horizontal policy makes the layout share width by stretch alone, so each
        // stretch-1 pair gets equal halves. The one-pixel minimum lets them narrow freely.
        half->setSizePolicy(QSizePolicy::Ignored, half->sizePolicy().verticalPolicy());
        half->setMinimumWidth(1);
    }

    // The strength box leaves "Культура:" and sits between the grid and the crops.
    auto* cropColumn = bareLayout<QVBoxLayout>(cropPanel);
    cropColumn->addWidget(ui->GroupBox9);
    cropPanel->setFixedHeight(187);
    // The slider takes the room the large number and "%" leave it, up to its designed 265 pixels:
    // at that width they would be drawn over its right end, where the handle sits at 100 %.
    ui->RxSlider1->setMaximumWidth(265);
    ui->RxSlider1->setSizePolicy(QSizePolicy::Expanding, ui->RxSlider1->sizePolicy().verticalPolicy());
    ui->gb8Layout->setStretchFactor(ui->RxSlider1, 1);
    for (QLabel* l : {ui->Label4, ui->Label3}) l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* concentration = qobject_cast<QBoxLayout*>(ui->GroupBox4->layout());
    // The grid takes the stretch, while the strength box and the fixed-height crop panel keep
    // their own heights below it.
    concentration->addWidget(ui->dxDBGrid3, 1);
    concentration->addWidget(ui->GroupBox8);
    concentration->addWidget(cropPanel);

    auto* rightColumn = bareLayout<QVBoxLayout>(right);
    rightColumn->addWidget(ui->GroupBox4);
    right->setFixedWidth(350);

    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(left, 1);
    row->addWidget(right);
    ui->rootLayout->addLayout(row);

    // Every control has left the split panels by now.
    delete ui->RzSplitter3;
    delete ui->RzSplitter5;
    delete ui->RzSplitter1;
    ui->RzSplitter1 = ui->RzSplitter2 = ui->RzSplitter3 = ui->RzSplitter4 = ui->RzSplitter5 = nullptr;

    // The count line in normal type; the strength as large bold numbers.
    for (QLabel* l : {ui->Label7, ui->Label6}) {
        QFont f = l->font();
        f.setBold(false);
        l->setFont(f);
    }
    // Set after the layout is built; the constructor reserves the count row's height only after
    // this.
    for (QLabel* l : {ui->Label4, ui->Label3}) {
        QFont f = l->font();
        f.setPixelSize(24);
        f.setBold(true);
        l->setFont(f);
    }
}

void TForm4::FormResize() {
    // With split panels the search box keeps its designed width.
    if (m_session.edition.splitPanels) return;
    // The halves of "Готовые растворы:" come from the layout's equal stretch; the search box
    // follows them.
    const int half = (ui->GroupBox3->width() - ui->GroupBox7->width()) / 2;
    ui->Edit1->setFixedWidth(std::max(half - 80, kMinSearchWidth));
}

void TForm4::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Called after the base handler has resized the widget, so the group boxes report their new
    // widths.
    FormResize();
}

void TForm4::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Also on show, so the search box is sized once the layout first has real widths.
    FormResize();
}

// Returns null for an index outside 1 to 5, and for every index once useFixedPanes has deleted the
// splitters.
platform::ui::Splitter* TForm4::splitter(int index) const {
    switch (index) {
        case 1:
            return ui->RzSplitter1;
        case 2:
            return ui->RzSplitter2;
        case 3:
            return ui->RzSplitter3;
        case 4:
            return ui->RzSplitter4;
        case 5:
            return ui->RzSplitter5;
    }
    return nullptr;
}

int TForm4::splitterPosition(int index) const {
    auto* s = splitter(index);
    return s ? s->position() : 0;
}

void TForm4::setSplitterPosition(int index, int position) {
    if (auto* s = splitter(index)) s->setPosition(position);
}

// The label text is supplied by outer code; the window only shows it.
void TForm4::setFertilizerCount(const QString& text) { ui->Label6->setText(text); }

// --- fertilizer list and working solution ---------------------------------------------------

void TForm4::Edit1Change() {
    BusyCursor busy;  // a large catalogue is scanned on every keystroke
    platform::ui::searchList(m_t.T_Udobra, QStringLiteral("name_udobra"), ui->Edit1->text());
}

void TForm4::dxDBGrid1ColumnClick() {
    BusyCursor busy;
    // Toggles column 0's sort mark and the order of the fertilizer table by name.
    platform::ui::toggleSort(*ui->dxDBGrid1, 0, m_t.T_Udobra, QStringLiteral("name_udobra"));
}

void TForm4::Button1Click() { calc::addFertilizer(m_t); }
void TForm4::Button2Click() { calc::removeLine(m_t); }

void TForm4::Button3Click() {
    BusyCursor busy;
    calc::clearSolution(m_t);
}

void TForm4::dxDBGrid2Click() {
    // Posts a pending dose edit when the user clicks elsewhere in the grid, so the edit is written
    // before further actions use the row.
    if (m_t.T_rachet.modified()) m_t.T_rachet.post();
}

void TForm4::Button4Click() {
    BusyCursor busy;
    calc::calculate(m_t);
}

// --- crops, targets and strength ------------------------------------------------------------

void TForm4::dxDBGrid6Click() {
    BusyCursor busy;
    calc::completeTargets(m_t);
}

void TForm4::ADOTable3AfterPost() {
    BusyCursor busy;
    calc::completeTargets(m_t);
}

void TForm4::RxSlider1Change() {
    // The slider counts in tens of percent: a value of 7 gives "70", and the strength becomes 70.
    const QString n = QString::number(10 * ui->RxSlider1->value());
    ui->dxDBGrid3->setColumnCaption(QStringLiteral("dxDBGrid3vaga_calc"),
                                    QStringLiteral("В") + n + QStringLiteral("%"));
    ui->dxDBGrid3->setColumnCaption(QStringLiteral("dxDBGrid3cvet_calc"),
                                    QStringLiteral("Ц") + n + QStringLiteral("%"));
    if (m_session.edition.strengthLabels)
        ui->Label4->setText(n);
    else
        ui->GroupBox8->setTitle(QStringLiteral("Концентрация ") + n + QStringLiteral(" %"));
    // In the label edition the strength is read back from Label4's text, which was just set to the
    // same number, so both branches store ten times the slider value.
    m_session.calculator().strength =
        m_session.edition.strengthLabels ? ui->Label4->text().toInt() : 10 * ui->RxSlider1->value();
    // Refreshing the target table lets its strength columns be recomputed with the new strength; a
    // closed table is left alone.
    if (m_t.ADOTable2.isOpen()) m_t.ADOTable2.refresh();
}

// --- saved solutions ------------------------------------------------------------------------

void TForm4::Button5Click() {
    // Sets the session's renameMode to 0 for a new name; N1Click sets it to 1 for a rename, so the
    // two requests differ by this shared field.
    m_session.renameMode = 0;
    Q_EMIT nameDialogRequested();
}

void TForm4::dxDBGrid5Click() {
    BusyCursor busy;
    calc::evaluateSaved(m_t);
}

void TForm4::dxDBGrid5KeyUp() { dxDBGrid5Click(); }

void TForm4::dxDBGrid5ColumnClick() {
    // Without the edition flag, header clicks on the saved names change nothing.
    if (!m_session.edition.sortSavedNames) return;
    platform::ui::toggleSort(*ui->dxDBGrid5, 0, m_t.T_HEAD_RAR, QStringLiteral("name_rar"));
}

void TForm4::N1Click() {
    m_session.renameMode = 1;
    // Passes the current name so the rename starts from it.
    Q_EMIT renameRequested(m_t.T_HEAD_RAR.asString(QStringLiteral("name_rar")));
}

// Deletes the current saved solution, with no confirmation in this window.
void TForm4::N5Click() { m_t.T_HEAD_RAR.remove(); }
void TForm4::N2Click() { calc::addSavedLine(m_t); }
void TForm4::N3Click() { m_t.T_save_rar.remove(); }
void TForm4::N4Click() { dxDBGrid5Click(); }

void TForm4::EXCEL1Click() {
    {
        BusyCursor busy;
        platform::ui::exportGrid(*ui->dxDBGrid4, QStringLiteral("Состав р-ра.xls"));
        platform::ui::exportGrid(*ui->dxDBGrid3, QStringLiteral("Концентрация р-ра.xls"));
    }
    platform::ui::Application::messageBox(QStringLiteral("Выгруженно."), QStringLiteral("Инфо"),
                                          QMessageBox::Ok);
}

void TForm4::RxSpinEdit1Change() {
    // The litres follow the text as it is typed: an empty box is 0, and a number beyond the range
    // counts as typed until leaving the box brings it into the range. A text that is no number
    // (yet) changes nothing.
    const std::optional<double> typed = ui->RxSpinEdit1->typedValue();
    // An empty box falls through and stores 0, while text that is not a number, such as a lone
    // "-", returns before anything changes.
    if (!typed && !ui->RxSpinEdit1->cleanText().isEmpty()) return;
    m_session.calculator().litres = typed.value_or(0);
    ui->dxDBGrid4->setColumnCaption(QStringLiteral("dxDBGrid4Column3"),
                                    calc::litresCaption(m_session.calculator().litres));
    // Closing and reopening the saved lines reads their rows again after the litres change, while
    // the column caption is renamed from the same litres.
    m_t.T_save_rar.close();
    m_t.T_save_rar.open();
}

// Runs the session's connection cycle whenever the window is asked to close.
void TForm4::FormClose() { m_session.connectionCycle(); }

void TForm4::closeEvent(QCloseEvent* e) {
    // A close handler that fails keeps the window open.
    e->setAccepted(platform::ui::runHandler([this] { FormClose(); }));
}
