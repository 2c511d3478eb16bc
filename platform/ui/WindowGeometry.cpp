#include "platform/ui/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::ui {

QSize frameExtra(const QWidget* w) {
    if (!w->isVisible()) return {};
    return w->frameGeometry().size() - w->geometry().size();
}

int outerWidth(const QWidget* w) { return w->width() + frameExtra(w).width(); }
int outerHeight(const QWidget* w) { return w->height() + frameExtra(w).height(); }

void setOuterWidth(QWidget* w, int width) { w->resize(qMax(1, width - frameExtra(w).width()), w->height()); }
void setOuterHeight(QWidget* w, int height) { w->resize(w->width(), qMax(1, height - frameExtra(w).height())); }
void setOuterSize(QWidget* w, int width, int height) {
    const QSize extra = frameExtra(w);
    w->resize(qMax(1, width - extra.width()), qMax(1, height - extra.height()));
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
