#pragma once
#include <QWidget>

#include "shell/Session.h"

class TF_Converter : public QWidget {
    Q_OBJECT
public:
    explicit TF_Converter(shell::Session& session, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    shell::Session& m_session;
};
