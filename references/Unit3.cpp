#include "references/Unit3.h"

#include <QCloseEvent>

#include "platform/ui/Application.h"
#include "platform/ui/WindowGeometry.h"

TForm3::TForm3(shell::Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("Form3"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Справочник элементов"));
    platform::ui::setOuterSize(this, 465, 630);
    platform::ui::centerOnScreen(this);
}

void TForm3::FormClose() { m_session.connectionCycle(); }

void TForm3::closeEvent(QCloseEvent* e) {
    if (platform::ui::runHandler([this] { FormClose(); }))
        e->accept();
    else
        e->ignore();
}
