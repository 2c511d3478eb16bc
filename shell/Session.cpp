/*
 * Saves and restores the size, maximized state and splitter positions of the three work windows,
 * and opens and closes the session's tables. readAndApplyLayout passes the layout file to a
 * WindowsLayout adapter that maps each WorkWindow to Form3, Form2 or Form4. writeLayout reads
 * those same windows, in the same order, plus six splitter positions. Both return at once when the
 * edition has no layout file. connectionCycle writes the layout first and then closes and reopens
 * the tables, so a write that throws leaves the tables open as they were.
 */
#include "shell/Session.h"

#include "calculator/Unit4.h"
#include "platform/ui/Application.h"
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

    // Elements, Fertilizers and Calculator map to Form3, Form2 and Form4, the same windows as
    // indices 0, 1 and 2 of the array in writeLayout.
    QWidget* window(WorkWindow w) const {
        switch (w) {
            case WorkWindow::Elements: return m_s.Form3;
            case WorkWindow::Fertilizers: return m_s.Form2;
            case WorkWindow::Calculator: return m_s.Form4;
        }
        return nullptr;
    }
    void maximize(WorkWindow w) override {
        QWidget* win = window(w);
        // The maximized flag is ORed into the current state, so the window's other state bits are
        // kept.
        win->setWindowState(win->windowState() | Qt::WindowMaximized);
    }
    void setOuterHeight(WorkWindow w, int h) override { platform::ui::setOuterHeight(window(w), h); }
    void setOuterWidth(WorkWindow w, int v) override { platform::ui::setOuterWidth(window(w), v); }
    // Form2 has a single splitter; any other slot's integer value is passed to Form4 as its
    // splitter number. Those slots therefore line up with splitter[1] to splitter[5] as
    // writeLayout stores them.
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
    // An edition without a layout file never reads one, and no window is touched.
    if (!edition.layoutFile) return;
    WindowsLayout target(*this);
    shell::readAndApplyLayout(kLayoutFileName, target);
}

void Session::writeLayout() {
    if (!edition.layoutFile) return;
    Layout l;
    // The array order decides which Layout index holds which window, so it must match the mapping
    // in WindowsLayout::window.
    QWidget* windows[] = {Form3, Form2, Form4};
    for (int i = 0; i < 3; ++i) {
        l.maximized[size_t(i)] = windows[i]->isMaximized();
        l.height[size_t(i)] = platform::ui::outerHeight(windows[i]);
        l.width[size_t(i)] = platform::ui::outerWidth(windows[i]);
    }
    // splitter[0] is Form2's only splitter; indices 1 to 5 hold Form4's splitters with the same
    // numbers.
    l.splitter[0] = Form2->splitterPosition();
    for (int i = 1; i <= 5; ++i) l.splitter[size_t(i)] = Form4->splitterPosition(i);
    shell::writeLayout(kLayoutFileName, l);
}

void Session::openAll() {
    // A layout file that cannot be read is reported, but never keeps the tables closed.
    platform::ui::runHandler([this] { readAndApplyLayout(); });
    auto& t = tables;
    t.T_rachet.open();
    t.T_SOS.open();
    t.T_HEAD_RAR.open();
    t.T_save_rar.open();
    t.T_el.open();
    t.T_Element.open();
    t.T_KOF.open();
    t.T_Udobra.open();
    t.T_Sostav_Udobra.open();
    t.ADOTable1.open();
    // The connection is set connected after ADOTable1 and before ADOTable3 and ADOTable2; closeAll
    // disconnects it at the same point in its own sequence.
    t.ADOConnection1.setConnected(true);
    t.ADOTable3.open();
    t.ADOTable2.open();
}

void Session::closeAll() {
    auto& t = tables;
    // Closing follows its own order, not the reverse of openAll; T_el, for example, closes second
    // here but opens fifth there.
    t.T_rachet.close();
    t.T_el.close();
    t.T_SOS.close();
    t.T_HEAD_RAR.close();
    t.T_save_rar.close();
    t.T_Udobra.close();
    t.T_Element.close();
    t.T_KOF.close();
    t.T_Sostav_Udobra.close();
    t.ADOTable1.close();
    t.ADOConnection1.setConnected(false);
    t.ADOTable3.close();
    t.ADOTable2.close();
}

void Session::connectionCycle() {
    writeLayout();  // a failure here stops the cycle: the window stays open, the tables stay open
    closeAll();
    openAll();
}

}  // namespace shell
