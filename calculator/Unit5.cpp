#include "calculator/Unit5.h"

#include <QCloseEvent>

#include "platform/ui/Application.h"
#include "platform/ui/WindowGeometry.h"

TForm5::TForm5(shell::Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("Form5"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Введите название"));
    platform::ui::setOuterSize(this, 218, 124);
    platform::ui::centerOnScreen(this);
}

void TForm5::closeEvent(QCloseEvent* e) { e->accept(); }
