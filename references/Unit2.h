#pragma once
#include <QWidget>

#include "shell/Session.h"

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(shell::Session& session, QWidget* parent = nullptr);
    int splitterPosition() const { return m_split; }
    void setSplitterPosition(int p) { m_split = p; }
    void FormClose();
    int m_split = 294;
protected:
    void closeEvent(QCloseEvent* e) override;

private:
    shell::Session& m_session;
};
