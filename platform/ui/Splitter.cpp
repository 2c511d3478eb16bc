#include "platform/ui/Splitter.h"

#include <QEvent>
#include <algorithm>

namespace platform::ui {

Splitter::Splitter(QWidget* parent) : QSplitter(parent) {}

Splitter::Splitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {}

int Splitter::position() const {
    if (m_pending) return *m_pending;
    const QList<int> s = sizes();
    return s.isEmpty() ? 0 : s.first();
}

void Splitter::setPosition(int pixels) {
    pixels = std::max(0, pixels);
    // Until the splitter is on screen its size is not final: applying now would be undone (or
    // turned into a proportion) by the first layout.
    if (!isVisible() || count() < 2) {
        m_pending = pixels;
        return;
    }
    m_pending.reset();
    applyPosition(pixels);
}

void Splitter::setFixedPane(Pane pane) {
    m_fixed = pane;
    applyStretch();
}

void Splitter::applyStretch() {
    // A pane with stretch 0 keeps its size while the other (stretch 1) absorbs every resize.
    for (int i = 0; i < count(); ++i) {
        const bool fixed = (i == 0) == (m_fixed == Pane::First);
        setStretchFactor(i, fixed ? 0 : 1);
    }
}

void Splitter::applyPosition(int pixels) {
    const int extent = orientation() == Qt::Horizontal ? width() : height();
    const int panes = std::max(0, extent - handleWidth());
    const int first = std::min(pixels, panes);
    QList<int> s{first, panes - first};
    for (int i = 2; i < count(); ++i) s << 0;
    setSizes(s);
}

void Splitter::applyPending() {
    if (!m_pending || !isVisible() || count() < 2) return;
    const int pixels = *m_pending;
    m_pending.reset();
    applyPosition(pixels);
}

bool Splitter::event(QEvent* event) {
    // Stretch lives in the panes' size policies; panes may have been added since it was set.
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize ||
        event->type() == QEvent::LayoutRequest)
        applyStretch();
    return QSplitter::event(event);
}

void Splitter::showEvent(QShowEvent* event) {
    QSplitter::showEvent(event);
    applyPending();
}

void Splitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    applyPending();
}

}  // namespace platform::ui
