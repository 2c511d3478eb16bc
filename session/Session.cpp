#include "session/Session.h"

#include "platform/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DBGrid.h"
#include "session/CalculatorState.h"

namespace session {

Session::Session(const editions::Edition& edition, schema::Tables& tables)
    : edition(edition), tables(tables), m_calculator(std::make_unique<calc::CalculatorState>()) {}

Session::~Session() = default;

void Session::readAndApplyLayout() {
    if (edition.layoutFile && m_layout) m_layout->readAndApply();
}

void Session::writeLayout() {
    if (edition.layoutFile && m_layout) m_layout->write();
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

}  // namespace session
