#pragma once
// The coefficient reference: the factors that turn an oxide's content into its plain element's.
// It owns no table: it edits the element reference's T_KOF and picks from the calculator's list
// of plain elements. Closing it only hides it.
#include <QWidget>

#include "shell/Session.h"
#include "ui_Unit6.h"

class TForm6 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm6(shell::Session& session, QWidget* parent = nullptr);

    Ui::TForm6 ui;

    void Button1Click();  // "выход"
};
