#pragma once
// The element reference: plain and oxide elements with the coefficient an oxide counts through.
// Its two tables, T_Element and T_KOF, are open from the moment the window is created; the
// coefficient reference edits the same T_KOF.
#include <QWidget>
#include <memory>

#include "session/Session.h"

namespace Ui {
class TForm3;
}

class TForm3 final : public QWidget {
    Q_OBJECT
  public:
    explicit TForm3(session::Session& session, QWidget* parent = nullptr);
    ~TForm3() override;

  Q_SIGNALS:
    // "коэффициэнты": the coefficient reference.
    void coefficientsRequested();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private Q_SLOTS:
    void Button2Click();  // "удалить"
    void Button3Click();  // "коэффициэнты"
    void Button1Click();  // "выход"
    void FormClose();

  private:
    std::unique_ptr<Ui::TForm3> ui;
    session::Session& m_session;
    schema::Tables& m_t;
};
