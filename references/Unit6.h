#pragma once
#include <QWidget>

#include "shell/Session.h"

class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(shell::Session& session, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    shell::Session& m_session;
};
