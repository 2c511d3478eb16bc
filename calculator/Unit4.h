#pragma once
// The calculator: the fertilizer list, the working solution and its calculation, the crop's
// targets with the strength slider, and the saved solutions with their export.
#include <QWidget>
#include <memory>

#include "session/Session.h"

class QMenu;
class QPushButton;
class QAction;

namespace Ui {
class TForm4;
}
namespace platform::ui {
class Splitter;
}

class TForm4 final : public QWidget {
    Q_OBJECT
  public:
    explicit TForm4(session::Session& session, QWidget* parent = nullptr);
    ~TForm4() override;

    // The count of the fertilizer list, kept by the fertilizer reference.
    void setFertilizerCount(const QString& text);
    // Bar positions of RzSplitter1 .. RzSplitter5, for the layout file.
    int splitterPosition(int index) const;
    void setSplitterPosition(int index, int position);

  Q_SIGNALS:
    // "Сохранить": the name dialog, to save the working solution under a new name.
    void nameDialogRequested();
    // "изменить название": the name dialog, to rename the selected saved solution.
    void renameRequested(const QString& name);
    // "Подбор доз..." (edition 2.0): the dose solver.
    void doseSolverRequested();
    // "Маточные растворы..." (edition 2.0): the stock solutions.
    void stockSolutionsRequested();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private Q_SLOTS:
    void Edit1Change();
    void dxDBGrid1ColumnClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void dxDBGrid2Click();
    void Button4Click();
    void Button5Click();
    void Button7Click();
    void Button8Click();
    void dxDBGrid6Click();
    void ADOTable3AfterPost();
    void RxSlider1Change();
    void dxDBGrid5Click();
    void dxDBGrid5KeyUp();
    void dxDBGrid5ColumnClick();
    void N1Click();
    void N5Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void EXCEL1Click();
    void RxSpinEdit1Change();
    void FormClose();
    void FormResize();

  private:
    void setUpGrids();
    void setUpMenus();
    void useSplitPanels();
    void useFixedPanes();
    void connectHandlers();
    void addEditionButtons();
    platform::ui::Splitter* splitter(int index) const;

    std::unique_ptr<Ui::TForm4> ui;
    session::Session& m_session;
    schema::Tables& m_t;
    QPushButton* Button7 = nullptr;  // edition 2.0 only
    QPushButton* Button8 = nullptr;  // edition 2.0 only
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* N1 = nullptr;
    QAction* N5 = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N4 = nullptr;
    QAction* EXCEL1 = nullptr;
};
