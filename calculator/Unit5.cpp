/*
 * Saves the working solution under the name typed in Edit1, or renames the selected saved solution
 * when the session's rename mode is 1. Button1 or Return/Enter does this and then closes the
 * window; Button2 or Escape only closes it. Key presses reach Edit1KeyDown through an event filter
 * on Edit1, not through a slot on the edit.
 */
#include "calculator/Unit5.h"

#include <QKeyEvent>

#include "calculator/Calculation.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/WindowGeometry.h"
#include "ui_Unit5.h"

using platform::ui::safeConnect;

TForm5::TForm5(session::Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm5>()), m_session(session) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("Form5"));
    setWindowFlags(Qt::Window | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::ui::setOuterSize(this, 218, 124);
    safeConnect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    safeConnect(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // Lets eventFilter see Edit1's key presses before the line edit handles them.
    ui->Edit1->installEventFilter(this);
}

TForm5::~TForm5() = default;

void TForm5::open() { platform::ui::showOrRaise(this); }

// The text is set after showing, so it replaces whatever name the dialog held; open() keeps that
// earlier name.
void TForm5::openToRename(const QString& name) {
    platform::ui::showOrRaise(this);
    ui->Edit1->setText(name);
}

void TForm5::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    platform::ui::centerOnScreen(this);
    ui->Edit1->setFocus();
}

bool TForm5::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // These three keys are consumed (true is returned), so Edit1 never receives them; every
        // other key goes on to the line edit.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            platform::ui::runHandler([this, key] { Edit1KeyDown(key); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm5::Edit1KeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Button1Click();
    else if (key == Qt::Key_Escape)
        Button2Click();
}

void TForm5::Button1Click() {
    {
        // The inner block ends the busy cursor before close() runs.
        platform::ui::BusyCursor busy;
        if (m_session.renameMode == 1)
            calc::renameSolution(m_session.tables, ui->Edit1->text());
        else
            calc::saveSolution(m_session.tables, ui->Edit1->text());
    }
    close();
}

void TForm5::Button2Click() { close(); }
