#pragma once
// The application object: its title, the one message box, the default error handler and the
// exception-safe connect helper through which every event handler is attached.
#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform::ui {

class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int& argc, char** argv);
    ~Application() override;

    static Application* instance();

    void setTitle(const QString& title);
    QString title() const { return m_title; }

    // The one message box of the program: text, caption, buttons, no icon. Returns the button
    // pressed. Tests install an answerer instead of clicking the modal box.
    using Answerer = std::function<QMessageBox::StandardButton(const QString& text, const QString& caption,
                                                               QMessageBox::StandardButtons buttons)>;
    static QMessageBox::StandardButton messageBox(const QString& text, const QString& caption,
                                                  QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static void setAnswerer(Answerer answerer);

    // The default error handler: the message in a box captioned with the application title.
    static void showException(const std::exception_ptr& error);

    // Last-resort net: no exception may cross into Qt's event loop.
    bool notify(QObject* receiver, QEvent* event) override;

  private:
    void loadTranslations();
    QString m_title;
};

namespace detail {

// Like Qt's own connect, a handler may ignore the signal's arguments. Both branches depend on the
// arguments, so only the one taken is ever compiled.
template <typename Handler, typename... Args>
void callHandler(Handler& handler, Args&&... args) {
    if constexpr (std::is_invocable_v<Handler&, Args...>)
        std::invoke(handler, std::forward<Args>(args)...);
    else
        std::invoke(handler);
}

}  // namespace detail

// Connects a signal to a handler so that an exception thrown by the handler stops only that event
// and is shown by the default error handler.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection safeConnect(Sender* sender, Signal signal, Receiver* context, Handler handler) {
    return QObject::connect(sender, signal, context, [handler = std::move(handler)](auto&&... args) mutable {
        try {
            detail::callHandler(handler, std::forward<decltype(args)>(args)...);
        } catch (...) {
            Application::showException(std::current_exception());
        }
    });
}

// Runs a piece of code as an event handler would: exceptions go to the default error handler.
// Returns false when it failed.
bool runHandler(const std::function<void()>& body);

// Asks whether the current record is to be deleted (Ctrl+Delete in a grid, a navigator's delete).
bool confirmRecordDelete();

}  // namespace platform::ui
