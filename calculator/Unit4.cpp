#include "calculator/Unit4.h"

#include <QCloseEvent>

#include "platform/ui/Application.h"
#include "platform/ui/WindowGeometry.h"

TForm4::TForm4(shell::Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("Form4"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Калькулятор"));
    platform::ui::setOuterSize(this, 936, 738);
    platform::ui::centerOnScreen(this);
}

void TForm4::FormClose() { m_session.connectionCycle(); }

void TForm4::closeEvent(QCloseEvent* e) {
    if (platform::ui::runHandler([this] { FormClose(); }))
        e->accept();
    else
        e->ignore();
}
