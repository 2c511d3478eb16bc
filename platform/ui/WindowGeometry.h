#pragma once
// Outer sizes (frame included) of top-level windows, as the layout file and the designed sizes
// give them, and centring on the screen.
#include <QWidget>

namespace platform::ui {

// The frame's extra width and height around the client area (0 until a window manager framed it).
QSize frameExtra(const QWidget* w);
int outerWidth(const QWidget* w);
int outerHeight(const QWidget* w);
void setOuterWidth(QWidget* w, int width);
void setOuterHeight(QWidget* w, int height);
void setOuterSize(QWidget* w, int width, int height);
void centerOnScreen(QWidget* w);
// Shows a window modelessly, or brings it to the front when it is already shown.
void showOrRaise(QWidget* w);

}  // namespace platform::ui
