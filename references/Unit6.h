#pragma once
// The coefficient reference: the factors that turn an oxide's content into its plain element's.
// It owns no table: it edits the element reference's T_KOF and picks from the calculator's list
// of plain elements. Closing it only hides it.
#include <QWidget>
#include <memory>

#include "session/Session.h"

namespace Ui {
class TForm6;
}

class TForm6 final : public QWidget {
    Q_OBJECT
  public:
    explicit TForm6(session::Session& session, QWidget* parent = nullptr);
    ~TForm6() override;

  private Q_SLOTS:
    void Button1Click();  // "выход"

  private:
    std::unique_ptr<Ui::TForm6> ui;
};
