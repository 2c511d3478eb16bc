#pragma once
// Helpers shared by the data-aware widgets: a coalesced, queued call and a deferred error report.
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <utility>

namespace platform::ui {

// Runs a function once from the event loop however often it was scheduled before that. Widgets
// attached to a dataset use it so that a loop over thousands of rows costs them one update.
class DeferredCall {
  public:
    DeferredCall(QObject* owner, std::function<void()> body) : m_owner(owner), m_body(std::move(body)) {}
    DeferredCall(const DeferredCall&) = delete;
    DeferredCall& operator=(const DeferredCall&) = delete;

    void schedule() {
        if (m_queued) return;
        m_queued = true;
        // The owner is the context: a call still queued when it dies is dropped with it.
        QMetaObject::invokeMethod(
            m_owner,
            [this] {
                if (m_queued) run();
            },
            Qt::QueuedConnection);
    }
    bool pending() const { return m_queued; }
    // Runs now; a call still queued finds nothing left to do.
    void run() {
        m_queued = false;
        m_body();
    }

  private:
    QObject* m_owner;
    std::function<void()> m_body;
    bool m_queued = false;
};

// Shows an error through the default handler once control is back in the event loop. Used where a
// modal box would re-enter a model or a view in the middle of its own work (setData, selection).
void showExceptionLater(const std::exception_ptr& error);

}  // namespace platform::ui
