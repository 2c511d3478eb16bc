#include "platform/ui/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace platform::ui {

QSize frameExtra(const QWidget* w) {
    if (!w->isVisible()) return {0, 0};
    const QSize extra = w->frameGeometry().size() - w->geometry().size();
    return {qMax(0, extra.width()), qMax(0, extra.height())};
}

namespace {

// No layout anyone saved is larger than twice the desktop. Sizes come from a file that may hold
// anything, and a window millions of pixels wide cannot even be drawn.
QSize largestSize(const QWidget* w) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->virtualSize() : QSize();
    return {2 * qMax(desktop.width(), 1024), 2 * qMax(desktop.height(), 768)};
}

// Resizing a maximized window would restore it: the size becomes its normal size and the window
// stays maximized. 64-bit arithmetic: taking the frame off the smallest int must not overflow.
void resizeKeepingState(QWidget* w, qint64 width, qint64 height) {
    const QSize largest = largestSize(w);
    const Qt::WindowStates state = w->windowState();
    w->resize(int(std::clamp<qint64>(width, 1, largest.width())), int(std::clamp<qint64>(height, 1, largest.height())));
    if (state & Qt::WindowMaximized && !(w->windowState() & Qt::WindowMaximized)) w->setWindowState(state);
}

}  // namespace

int outerWidth(const QWidget* w) { return w->width() + frameExtra(w).width(); }
int outerHeight(const QWidget* w) { return w->height() + frameExtra(w).height(); }

void setOuterWidth(QWidget* w, int width) {
    resizeKeepingState(w, qint64(width) - frameExtra(w).width(), w->height());
}
void setOuterHeight(QWidget* w, int height) {
    resizeKeepingState(w, w->width(), qint64(height) - frameExtra(w).height());
}
void setOuterSize(QWidget* w, int width, int height) {
    const QSize extra = frameExtra(w);
    resizeKeepingState(w, qint64(width) - extra.width(), qint64(height) - extra.height());
}

void centerOnScreen(QWidget* w) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize size = w->frameGeometry().size();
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
