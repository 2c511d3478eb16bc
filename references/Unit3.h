#pragma once
#include <QWidget>

#include "shell/Session.h"

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(shell::Session& session, QWidget* parent = nullptr);
    void FormClose();
protected:
    void closeEvent(QCloseEvent* e) override;

private:
    shell::Session& m_session;
};
