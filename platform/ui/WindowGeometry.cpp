#include "platform/ui/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::ui {

QSize frameExtra(const QWidget* w) {
    if (!w->isVisible()) return {0, 0};
    const QSize extra = w->frameGeometry().size() - w->geometry().size();
    return {qMax(0, extra.width()), qMax(0, extra.height())};
}

namespace {

// Resizing a maximized window would restore it: the size becomes its normal size and the window
// stays maximized.
void resizeKeepingState(QWidget* w, int width, int height) {
    const Qt::WindowStates state = w->windowState();
    w->resize(qMax(1, width), qMax(1, height));
    if (state & Qt::WindowMaximized && !(w->windowState() & Qt::WindowMaximized)) w->setWindowState(state);
}

}  // namespace

int outerWidth(const QWidget* w) { return w->width() + frameExtra(w).width(); }
int outerHeight(const QWidget* w) { return w->height() + frameExtra(w).height(); }

void setOuterWidth(QWidget* w, int width) { resizeKeepingState(w, width - frameExtra(w).width(), w->height()); }
void setOuterHeight(QWidget* w, int height) { resizeKeepingState(w, w->width(), height - frameExtra(w).height()); }
void setOuterSize(QWidget* w, int width, int height) {
    const QSize extra = frameExtra(w);
    resizeKeepingState(w, width - extra.width(), height - extra.height());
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
