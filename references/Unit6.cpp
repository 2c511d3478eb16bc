/*
 * Builds the coefficient editing window over the shared tables. A grid, a lookup combo and a
 * navigator are all bound to DS_KOF, so they share one current T_KOF row: the grid edits the
 * coefficient's name and value, the combo sets which element it leads to, and the navigator moves
 * through the rows. The button only closes the window.
 */
#include "references/Unit6.h"

#include "platform/ui/Application.h"
#include "platform/ui/WindowGeometry.h"
#include "ui_Unit6.h"

using platform::ui::GridColumn;

TForm6::TForm6(session::Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm6>()) {
    ui->setupUi(this);
    // A fixed dialog: single border, close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(302, 405);

    schema::Tables& t = session.tables;
    GridColumn name{QStringLiteral("dxDBGrid1name_kof"), QStringLiteral("name_kof"),
                    QStringLiteral("Название коэффициента"), 115};
    GridColumn factor{QStringLiteral("dxDBGrid1kof"), QStringLiteral("kof"),
                      QStringLiteral("Значение коэффц."), 49};
    factor.editor = GridColumn::Editor::Spin;
    factor.step = 0.01;  // minimum == maximum: no bounds
    ui->dxDBGrid1->setColumns({name, factor});
    // The grid, combo and navigator all use this same source, so an element picked in the combo
    // lands in the row selected in the grid.
    ui->dxDBGrid1->setDataSource(&t.DS_KOF);

    // Only plain elements can be what a coefficient converts to: DS_EL lists them.
    ui->DBLookupComboBox1->setDataSource(&t.DS_KOF);
    // The chosen item's id_element is written into the current T_KOF row. The list shows each
    // DS_EL row's Smallname_element and matches rows on id_element.
    ui->DBLookupComboBox1->setDataField(QStringLiteral("id_element"));
    ui->DBLookupComboBox1->setListSource(&t.DS_EL);
    ui->DBLookupComboBox1->setKeyField(QStringLiteral("id_element"));
    ui->DBLookupComboBox1->setListField(QStringLiteral("Smallname_element"));

    ui->DBNavigator1->setDataSource(&t.DS_KOF);

    platform::ui::safeConnect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    platform::ui::centerOnScreen(this);
}

TForm6::~TForm6() = default;

void TForm6::Button1Click() { close(); }
