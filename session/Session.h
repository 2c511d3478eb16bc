#pragma once
// What the windows share below them: the edition, the tables, the calculator's state and the
// rename mode, and the operations every work window relies on (open-all, close-all, the connection
// cycle). It knows no window: the layout of the windows above reaches it through WindowLayout.
#include <memory>

#include "editions/Edition.h"
#include "schema/Tables.h"

namespace calc {
struct CalculatorState;
}

namespace session {

// The work windows' layout as the layout file keeps it; provided by the program that owns them.
class WindowLayout {
  public:
    virtual ~WindowLayout() = default;
    // Reads the layout file and applies it (creating the file with the defaults when missing).
    virtual void readAndApply() = 0;
    // Writes the work windows' layout into the layout file.
    virtual void write() = 0;
};

class Session {
  public:
    Session(const editions::Edition& edition, schema::Tables& tables);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const editions::Edition& edition;
    schema::Tables& tables;

    // What the calculated fields read: the strength and the litres the calculator shows.
    calc::CalculatorState& calculator() { return *m_calculator; }
    // 1: the name dialog renames the selected saved solution; otherwise it saves the working
    // solution as a new one. Set by the calculator, cleared whenever the main window is shown.
    int renameMode = 0;

    // Not owned; null until the windows exist.
    void setWindowLayout(WindowLayout* layout) { m_layout = layout; }

    // Reads the layout file and applies it to the work windows. Does nothing in editions without
    // a layout file.
    void readAndApplyLayout();
    // Writes the layout of the work windows. Does nothing in editions without one.
    void writeLayout();
    // Opens every table object and the connection, in the fixed order; reads the layout first.
    enum class LayoutFailure { Said, Silent };  // how a layout file that cannot be read is met
    void openAll(LayoutFailure failure = LayoutFailure::Said);
    // Closes every table object and the connection, in the fixed order.
    void closeAll();
    // What closing a work window does: write the layout, close-all, open-all.
    void connectionCycle();

  private:
    std::unique_ptr<calc::CalculatorState> m_calculator;
    WindowLayout* m_layout = nullptr;
};

}  // namespace session
