#pragma once
// The element reference: plain and oxide elements with the coefficient an oxide counts through.
// Its two tables, T_Element and T_KOF, are open from the moment the window is created; the
// coefficient reference edits the same T_KOF.
#include <QWidget>

#include "shell/Session.h"
#include "ui_Unit3.h"

class TForm3 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm3(shell::Session& session, QWidget* parent = nullptr);

    Ui::TForm3 ui;

    void Button2Click();  // "удалить"
    void Button3Click();  // "коэффициэнты"
    void Button1Click();  // "выход"
    void FormClose();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    shell::Session& m_session;
    schema::Tables& m_t;
};
