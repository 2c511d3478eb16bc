#pragma once
// The name dialog: saves the working solution under a new name, or renames the selected saved
// solution when the main window's rename mode is 1. Modeless; closing only hides it.
#include <QWidget>

#include "shell/Session.h"
#include "ui_Unit5.h"

class TForm5 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm5(shell::Session& session, QWidget* parent = nullptr);

    Ui::TForm5 ui;

    void Button1Click();
    void Button2Click();
    void Edit1KeyDown(int key);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

  private:
    shell::Session& m_session;
};
