#pragma once
// The main window: a small launcher with three buttons for the three work windows. Showing it
// opens all tables; closing it closes them and ends the program.
#include <QWidget>

#include "shell/Session.h"
#include "ui_Unit1.h"

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(shell::Session& session, QWidget* parent = nullptr);

    // 1: the name dialog renames the selected saved solution; otherwise it saves the working
    // solution as a new one. Set by the calculator, cleared whenever this window is shown.
    int renameMode = 0;

    Ui::TForm1 ui;

    void FormShow();
    void FormClose();
    void RzButton1Click();
    void RzButton2Click();
    void RzButton3Click();

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    // Reads and applies the layout, then shows the window (or brings it to the front).
    void openWorkWindow(QWidget* w);

    shell::Session& m_session;
};
