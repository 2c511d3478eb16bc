#include "shell/Unit1.h"

#include <QCloseEvent>

#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/WindowGeometry.h"
#include "ui_Unit1.h"

using platform::ui::runHandler;
using platform::ui::safeConnect;

TForm1::TForm1(session::Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), m_session(session) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setWindowTitle(session.edition.mainCaption());
    platform::ui::centerOnScreen(this);
    // "Удобрения" first, then "Калькулятор" and "Элементы" (the tab order of the .ui), whatever
    // order the buttons stand in.
    ui->RzButton1->setFocus();
    safeConnect(ui->RzButton1, &QPushButton::clicked, this, [this] { RzButton1Click(); });
    safeConnect(ui->RzButton2, &QPushButton::clicked, this, [this] { RzButton2Click(); });
    safeConnect(ui->RzButton3, &QPushButton::clicked, this, [this] { RzButton3Click(); });
    // The tables' connection opens while the main window is created.
    session.tables.ADOConnection1.setConnected(true);
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) runHandler([this] { FormShow(); });
}

void TForm1::closeEvent(QCloseEvent* e) {
    // What was typed in the work windows is stored before the tables close; a value that cannot
    // be stored is said, but never keeps the program from ending.
    runHandler([] { platform::ui::postPendingGridEdits(); });
    runHandler([this] { FormClose(); });
    e->accept();
    // Closing the main window ends the program, whatever else is open. exit(), not quit(): quit()
    // would first close every other window, and each work window's close runs the connection
    // cycle and writes the layout file (or, when that fails, refuses to close and keeps the
    // program running).
    QCoreApplication::exit(0);
}

void TForm1::FormShow() {
    m_session.renameMode = 0;
    m_session.openAll();
}

void TForm1::FormClose() { m_session.closeAll(); }

void TForm1::readLayout() {
    // A layout that cannot be read is reported, but the window opens all the same.
    runHandler([this] { m_session.readAndApplyLayout(); });
}

void TForm1::RzButton1Click() {
    readLayout();
    Q_EMIT fertilizersRequested();
}

void TForm1::RzButton2Click() {
    readLayout();
    Q_EMIT calculatorRequested();
}

void TForm1::RzButton3Click() {
    readLayout();
    Q_EMIT elementsRequested();
}
