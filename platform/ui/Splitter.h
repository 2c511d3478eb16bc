#pragma once
// A two-pane splitter whose bar position can be read and set in pixels: the size of the first pane
// (left, or top when vertical). A position set before the splitter is laid out is kept and applied
// when it is shown, and reads back as set until then. One pane keeps its size when the splitter is
// resized; the other takes the difference.
#include <QSplitter>
#include <optional>

namespace platform::ui {

class Splitter : public QSplitter {
    Q_OBJECT
  public:
    enum class Pane { First, Second };
    Q_ENUM(Pane)

    explicit Splitter(QWidget* parent = nullptr);
    explicit Splitter(Qt::Orientation orientation, QWidget* parent = nullptr);

    int position() const;
    void setPosition(int pixels);

    void setBarWidth(int pixels) { setHandleWidth(pixels); }
    int barWidth() const { return handleWidth(); }

    void setFixedPane(Pane pane);
    Pane fixedPane() const { return m_fixed; }

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void applyStretch();
    void applyPosition(int pixels);
    void applyPending();

    std::optional<int> m_pending;
    Pane m_fixed = Pane::First;
};

}  // namespace platform::ui
