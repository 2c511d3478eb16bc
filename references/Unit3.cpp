#include "references/Unit3.h"

#include <QCloseEvent>
#include <cstdint>

#include "platform/ui/Application.h"
#include "platform/ui/WindowGeometry.h"
#include "ui_Unit3.h"

using platform::ui::Application;
using platform::ui::DBNavigator;
using platform::ui::GridColumn;
using platform::ui::safeConnect;

TForm3::TForm3(session::Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm3>()), m_session(session), m_t(session.tables) {
    ui->setupUi(this);
    setWindowFlag(Qt::Window);

    // No delete here: elements go only through "удалить", which guards the key elements.
    ui->DBNavigator2->setButtons({DBNavigator::Button::Insert, DBNavigator::Button::Post});
    ui->DBNavigator2->setDataSource(&m_t.DS_Element);

    auto* grid = ui->dxDBGrid1;
    GridColumn symbol{QStringLiteral("dxDBGrid1Smallname_element"), QStringLiteral("Smallname_element"),
                      QStringLiteral("Обозн."), 48};
    GridColumn fullName{QStringLiteral("dxDBGrid1fullname_element"), QStringLiteral("fullname_element"),
                        QStringLiteral("Полное название"), 101};
    GridColumn oxide{QStringLiteral("dxDBGrid1Column5"), QStringLiteral("kof"), QStringLiteral("Оксид"), 39};
    oxide.editor = GridColumn::Editor::Check;
    GridColumn coefficient{QStringLiteral("dxDBGrid1Column6"), QStringLiteral("name_k"),
                           QStringLiteral("Коэффициент"), 80};
    coefficient.editor = GridColumn::Editor::Lookup;
    coefficient.dropDownRows = 22;
    grid->setColumns({symbol, fullName, oxide, coefficient});
    grid->setEditingEnabled(true);
    grid->setProportionalWidths(true);
    grid->setScrollBars(platform::ui::ScrollBars::Vertical);
    // A keyboard row deletion would get round the key-element guard.
    grid->setKeyboardInsertDelete(false);
    grid->setDataSource(&m_t.DS_Element);

    safeConnect(ui->Button4, &QPushButton::clicked, this, [this] { Button2Click(); });
    safeConnect(ui->Button5, &QPushButton::clicked, this, [this] { Button3Click(); });
    safeConnect(ui->Button6, &QPushButton::clicked, this, [this] { Button1Click(); });

    platform::ui::setOuterSize(this, 465, 630);
    platform::ui::centerOnScreen(this);

    // The lookup sources of the whole program: open from creation, before open-all.
    m_t.T_KOF.open();
    m_t.T_Element.open();
}

TForm3::~TForm3() = default;

void TForm3::Button2Click() {
    platform::db::Dataset& elements = m_t.T_Element;
    const auto id = static_cast<std::int32_t>(elements.asInteger(QStringLiteral("id_element")));
    // Elements 1 to 6 are the ones every crop target and calculation rests on; 0 and negative
    // keys fall outside through the unsigned wrap.
    if (static_cast<std::uint32_t>(id) - 1u < 6u) {
        Application::messageBox(QStringLiteral("нельзя удалить ключевой элемент!"),
                                QStringLiteral("сообщение"), QMessageBox::Ok);
        return;
    }
    if (elements.eof()) return;
    if (Application::messageBox(QStringLiteral("удалить?"), QStringLiteral("подтверждение"),
                                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    elements.remove();
}

void TForm3::Button3Click() { Q_EMIT coefficientsRequested(); }

void TForm3::Button1Click() { close(); }

void TForm3::FormClose() { m_session.connectionCycle(); }

void TForm3::closeEvent(QCloseEvent* e) {
    // A close handler that fails keeps the window open.
    e->setAccepted(platform::ui::runHandler([this] { FormClose(); }));
}
