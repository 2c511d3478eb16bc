#include "references/U_converter.h"

#include <QCloseEvent>

#include "platform/ui/Application.h"
#include "platform/ui/WindowGeometry.h"

TF_Converter::TF_Converter(shell::Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("F_Converter"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Конвертер"));
    platform::ui::setOuterSize(this, 216, 70);
    platform::ui::centerOnScreen(this);
}

void TF_Converter::closeEvent(QCloseEvent* e) { e->accept(); }
