#include "shell/Session.h"

#include "calculator/Unit4.h"
#include "platform/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/WindowGeometry.h"
#include "references/Unit2.h"
#include "references/Unit3.h"
#include "shell/LayoutFile.h"

namespace shell {
namespace {

// Applies the layout file's values to the three work windows.
class WindowsLayout : public LayoutTarget {
  public:
    explicit WindowsLayout(Session& s) : m_s(s) {}

    QWidget* window(WorkWindow w) const {
        switch (w) {
            case WorkWindow::Elements:
                return m_s.Form3;
            case WorkWindow::Fertilizers:
                return m_s.Form2;
            case WorkWindow::Calculator:
                return m_s.Form4;
        }
        return nullptr;
    }
    void maximize(WorkWindow w) override {
        QWidget* win = window(w);
        win->setWindowState(win->windowState() | Qt::WindowMaximized);
    }
    void setOuterHeight(WorkWindow w, int h) override { platform::ui::setOuterHeight(window(w), h); }
    void setOuterWidth(WorkWindow w, int v) override { platform::ui::setOuterWidth(window(w), v); }
    void setSplitterPosition(SplitterSlot s, int pos) override {
        if (s == SplitterSlot::Fertilizers1)
            m_s.Form2->setSplitterPosition(pos);
        else
            m_s.Form4->setSplitterPosition(int(s), pos);  // RzSplitter1 .. RzSplitter5
    }

  private:
    Session& m_s;
};

}  // namespace

void Session::readAndApplyLayout() {
    if (!edition.layoutFile) return;
    WindowsLayout target(*this);
    shell::readAndApplyLayout(kLayoutFileName, target);
}

void Session::writeLayout() {
    if (!edition.layoutFile) return;
    Layout l;
    QWidget* windows[] = {Form3, Form2, Form4};
    for (int i = 0; i < 3; ++i) {
        l.maximized[size_t(i)] = windows[i]->isMaximized();
        l.height[size_t(i)] = platform::ui::outerHeight(windows[i]);
        l.width[size_t(i)] = platform::ui::outerWidth(windows[i]);
    }
    l.splitter[0] = Form2->splitterPosition();
    for (int i = 1; i <= 5; ++i) l.splitter[size_t(i)] = Form4->splitterPosition(i);
    shell::writeLayout(kLayoutFileName, l);
}

void Session::openAll(LayoutFailure failure) {
    // A layout file that cannot be read is reported, but never keeps the tables closed.
    if (failure == LayoutFailure::Said) {
        platform::ui::runHandler([this] { readAndApplyLayout(); });
    } else {
        try {
            readAndApplyLayout();
        } catch (const platform::Error&) {
            // already said by the caller
        }
    }
    // Reading every table takes a while on a large database. The wait cursor covers only that,
    // so no message box ever shows under it: an error leaves this scope before it is shown.
    platform::ui::BusyCursor busy;
    tables.openAll();
}

void Session::closeAll() {
    platform::ui::BusyCursor busy;  // freeing large snapshots and their grids
    tables.closeAll();
}

void Session::connectionCycle() {
    // What the user typed and sees is stored first, each value in its own row; a value that cannot
    // be stored stops the cycle with its message, and the window stays open.
    platform::ui::postPendingGridEdits();
    // A layout file that cannot be written (a read-only folder, a full disk) is said, but keeps
    // no window open: the layout is not the user's data, and a window that cannot be closed
    // would be worse than one that opens at its default size next time.
    const bool layoutWritten = platform::ui::runHandler([this] { writeLayout(); });
    closeAll();
    // One close, at most one message: a layout file that could not be written cannot be made
    // anew for the reopening either, and that is not said a second time.
    openAll(layoutWritten ? LayoutFailure::Said : LayoutFailure::Silent);
}

}  // namespace shell
