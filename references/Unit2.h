#pragma once
// The fertilizer reference: the fertilizer list (searched, sorted, counted) on the left, the
// current fertilizer's content of elements on the right. Its list T_Udobra is the program's only
// fertilizer list: the calculator shows and filters the same table object.
#include <QWidget>

#include "platform/ui/DBNavigator.h"
#include "shell/Session.h"
#include "ui_Unit2.h"

class TForm2 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm2(shell::Session& session, QWidget* parent = nullptr);

    Ui::TForm2 ui;

    // The bar position of RzSplitter1 (the width of the fertilizer pane), for the layout file.
    int splitterPosition() const;
    void setSplitterPosition(int position);

    void Edit1Change();
    void dxDBGrid2ColumnClick();
    void DS_UDobRADataChange();
    void FormResize();
    void dxDBGrid1Click();
    void DBNavigator3Click(platform::ui::DBNavigator::Button button);
    void Button1Click();
    void FormClose();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setUpGrids(const editions::Edition& edition);
    void useFixedPanes();

    shell::Session& m_session;
    schema::Tables& m_t;
};
