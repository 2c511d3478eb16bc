#pragma once
#include <QWidget>

#include "shell/Session.h"

class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(shell::Session& session, QWidget* parent = nullptr);
    int splitterPosition(int index) const { return m_split[index]; }
    void setSplitterPosition(int index, int p) { m_split[index] = p; }
    void FormClose();
    int m_split[6] = {0, 577, 355, 258, 307, 416};
protected:
    void closeEvent(QCloseEvent* e) override;

private:
    shell::Session& m_session;
};
