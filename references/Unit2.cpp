#include "references/Unit2.h"

#include <QCloseEvent>

#include "platform/ui/Application.h"
#include "platform/ui/WindowGeometry.h"

TForm2::TForm2(shell::Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("Form2"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Справочник удобрений"));
    platform::ui::setOuterSize(this, 627, 603);
    platform::ui::centerOnScreen(this);
}

void TForm2::FormClose() { m_session.connectionCycle(); }

void TForm2::closeEvent(QCloseEvent* e) {
    if (platform::ui::runHandler([this] { FormClose(); }))
        e->accept();
    else
        e->ignore();
}
