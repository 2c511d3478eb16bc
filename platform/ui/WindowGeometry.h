#pragma once
// Outer sizes (frame included) of top-level windows, as the layout file and the designed sizes
// give them, and centring on the screen.
//
// Qt knows a window's frame only while the window is shown, and even then only once the window
// manager has announced it, some moments after the window appears. So every window these
// functions are given is watched from then on: the frame it had when last shown is kept for when
// it is hidden; a window never shown yet is sized with the frame last seen on any window and
// corrected once its own frame is known. An outer size given to a maximized window becomes its
// restored size: the window stays maximized and takes that size when it stops being maximized.
#include <QWidget>

namespace platform::ui {

// The frame's extra width and height around the client area: as shown, or as it was when the
// window was last shown; for a hidden window the one of its restored (not maximized) state.
// 0 where no window manager has ever framed a window.
QSize frameExtra(const QWidget* w);
// The outer size the window has on screen, or would have if it were shown now.
int outerWidth(const QWidget* w);
int outerHeight(const QWidget* w);
// Sets the outer size of the window as it is not maximized; see above for maximized windows.
void setOuterWidth(QWidget* w, int width);
void setOuterHeight(QWidget* w, int height);
void setOuterSize(QWidget* w, int width, int height);
void centerOnScreen(QWidget* w);
// Shows a window modelessly, or brings it to the front when it is already shown.
void showOrRaise(QWidget* w);

}  // namespace platform::ui
