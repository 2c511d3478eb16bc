#include "platform/ui/WindowGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace platform::ui {
namespace {

// The frame last seen around any window that was not maximized: the best guess for a window that
// has not been shown yet (the window manager frames windows of one kind alike).
QSize g_lastNormalFrame;  // invalid until seen

// How long a window's geometry must stay unchanged before its frame is taken as settled. Around a
// show or a change of state the window manager's moves, resizes and frame extents arrive in a
// burst, in an order of its own: in the middle of one Qt may pair the new state with the old frame.
constexpr int kSettleMs = 100;

// No layout anyone saved is larger than twice the desktop. Sizes come from a file that may hold
// anything, and a window millions of pixels wide cannot even be drawn.
QSize largestSize(const QWidget* w) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->virtualSize() : QSize();
    return {2 * qMax(desktop.width(), 1024), 2 * qMax(desktop.height(), 768)};
}

// The frame the window manager announces for a shown window, read afresh (QWidget::frameGeometry()
// keeps what it saw at the last move or resize); invalid while there is none: right after a show,
// until the frame extents arrive, and always without a window manager.
QSize reportedFrame(const QWidget* w) {
    if (!w->isVisible() || w->isFullScreen() || !w->windowHandle()) return {};
    const QMargins m = w->windowHandle()->frameMargins();
    const QSize extra(qMax(0, m.left() + m.right()), qMax(0, m.top() + m.bottom()));
    return extra.isNull() ? QSize() : extra;
}

// Watches one window: learns its frame (normal and maximized apart, the window manager draws them
// differently) and keeps the restored size it was given while maximized.
class FrameKeeper : public QObject {
  public:
    static FrameKeeper* of(const QWidget* w) {
        for (QObject* child : w->children())
            if (auto* keeper = dynamic_cast<FrameKeeper*>(child)) return keeper;
        // Watching is bookkeeping beside the window, not a change to it.
        return new FrameKeeper(const_cast<QWidget*>(w));
    }

    // The frame the window has in a state as far as it is known; while its own normal one is not,
    // the one it was sized with, so that a size reads back as it was given.
    QSize frame(bool maximized) const {
        if (m_frame[maximized].isValid()) return m_frame[maximized];
        if (maximized) return frame(false);
        if (m_assumed.isValid()) return m_assumed;
        return bestGuess();
    }

    QSize currentFrame() const {
        if (!m_w->isVisible()) return frame(false);
        const QSize reported = reportedFrame(m_w);
        return reported.isValid() ? reported : frame(m_w->isMaximized());
    }

    // A hidden window is measured as it will come back: a maximized one by the restored size it
    // was given (the window manager hands a hidden window its restored size back anyway).
    QSize outer() const {
        if (!m_w->isVisible() && m_restored) return *m_restored;
        return m_w->size() + currentFrame();
    }

    // The outer size the window has when not maximized.
    QSize restoredOuter() const {
        if (m_restored) return *m_restored;
        if (m_w->isMaximized() && m_w->isVisible() && !m_w->normalGeometry().isEmpty())
            return m_w->normalGeometry().size() + frame(false);
        return outer();
    }

    // Resizing a maximized window would take it out of its maximized state (the window manager
    // restores it, or ignores the size and Qt paints a small window inside a large one): the size
    // waits until the window is restored. 64-bit arithmetic: taking the frame off the smallest int
    // must not overflow.
    void setRestoredOuter(qint64 width, qint64 height) {
        const QSize f = sizingFrame();
        const QSize largest = largestSize(m_w);
        const QSize client(int(std::clamp<qint64>(width - f.width(), 1, largest.width())),
                           int(std::clamp<qint64>(height - f.height(), 1, largest.height())));
        if (m_w->isMaximized()) {
            m_restored = client + f;
            return;
        }
        m_restored.reset();
        resizeClient(client, f);
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Show:
                // Sized before any frame was seen, and a better guess has come up since (windows
                // are made before the first is shown): take it now, before the window appears.
                if (m_assumed.isValid() && !m_frame[false].isValid() && !m_w->isMaximized() &&
                    bestGuess() != m_assumed) {
                    const QSize outer = m_w->size() + m_assumed;
                    resizeClient((outer - bestGuess()).expandedTo({1, 1}), bestGuess());
                }
                m_settle.start();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                m_settle.start();
                break;
            case QEvent::WindowStateChange:
                m_settle.start();
                if (m_restored && !m_w->isMaximized()) {
                    const QSize outer = *m_restored;
                    m_restored.reset();
                    const QSize f = sizingFrame();
                    resizeClient((outer - f).expandedTo({1, 1}), f);
                }
                break;
            default:
                break;
        }
        return false;
    }

  private:
    explicit FrameKeeper(QWidget* w) : QObject(w), m_w(w) {
        m_settle.setSingleShot(true);
        m_settle.setInterval(kSettleMs);
        connect(&m_settle, &QTimer::timeout, this, [this] { learnFrame(); });
        w->installEventFilter(this);
    }

    static QSize bestGuess() { return g_lastNormalFrame.isValid() ? g_lastNormalFrame : QSize(0, 0); }

    // The normal frame to size the window with: the one it shows, the one it had, or else the best
    // guess there is now.
    QSize sizingFrame() const {
        const QSize reported = m_w->isMaximized() ? QSize() : reportedFrame(m_w);
        if (reported.isValid()) return reported;
        return m_frame[false].isValid() ? m_frame[false] : bestGuess();
    }

    // Resizes the client area for the outer size it makes with the frame f; while the window's own
    // frame is not known, f is remembered as the one assumed.
    void resizeClient(const QSize& client, const QSize& f) {
        if (!m_frame[false].isValid()) m_assumed = f;
        m_w->resize(client);
    }

    void learnFrame() {
        const QSize f = reportedFrame(m_w);
        if (!f.isValid()) return;
        const bool maximized = m_w->isMaximized();
        m_frame[maximized] = f;
        if (maximized) return;
        g_lastNormalFrame = f;
        // The window was sized with an assumed frame: now that its own is known, the outer size
        // must come out as it was given.
        if (m_assumed.isValid()) {
            const QSize assumed = m_assumed;
            m_assumed = QSize();
            if (assumed != f) m_w->resize(m_w->size() + assumed - f);
        }
    }

    QWidget* m_w;
    QTimer m_settle;
    QSize m_frame[2];                 // by maximized; invalid until seen
    QSize m_assumed;                  // the frame the window was sized with before its own was seen
    std::optional<QSize> m_restored;  // the outer size to take when it stops being maximized
};

}  // namespace

QSize frameExtra(const QWidget* w) { return FrameKeeper::of(w)->currentFrame(); }

int outerWidth(const QWidget* w) { return FrameKeeper::of(w)->outer().width(); }
int outerHeight(const QWidget* w) { return FrameKeeper::of(w)->outer().height(); }

void setOuterWidth(QWidget* w, int width) {
    FrameKeeper* k = FrameKeeper::of(w);
    k->setRestoredOuter(width, k->restoredOuter().height());
}
void setOuterHeight(QWidget* w, int height) {
    FrameKeeper* k = FrameKeeper::of(w);
    k->setRestoredOuter(k->restoredOuter().width(), height);
}
void setOuterSize(QWidget* w, int width, int height) { FrameKeeper::of(w)->setRestoredOuter(width, height); }

void centerOnScreen(QWidget* w) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize size = FrameKeeper::of(w)->outer();
    w->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void showOrRaise(QWidget* w) {
    if (w->isVisible()) {
        if (w->isMinimized()) w->showNormal();
        w->raise();
        w->activateWindow();
        return;
    }
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace platform::ui
