#include "references/Unit6.h"

#include <QCloseEvent>

#include "platform/ui/Application.h"
#include "platform/ui/WindowGeometry.h"

TForm6::TForm6(shell::Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("Form6"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Спарвочник коэффициентов"));
    platform::ui::setOuterSize(this, 302, 405);
    platform::ui::centerOnScreen(this);
}

void TForm6::closeEvent(QCloseEvent* e) { e->accept(); }
