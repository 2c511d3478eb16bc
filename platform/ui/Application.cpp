/*
 * Sets up the program's QApplication subclass and sends every error to one message box. Exceptions
 * from event delivery (notify), from runHandler bodies and from safeConnect handlers all reach
 * showException. It turns the exception into text with messageOf and shows it through messageBox,
 * captioned with the title set by setTitle. When an answerer is set, messageBox asks it first, so
 * tests get an answer without a modal box; confirmRecordDelete takes the same path.
 */
#include "platform/ui/Application.h"

#include <QLibraryInfo>
#include <cstdio>

#include "platform/Errors.h"
#include "platform/text/Translations.h"

namespace platform::ui {
namespace {

// A function-local static shared by every call. It is empty until setAnswerer stores one, and
// while it is empty messageBox shows a real box.
Application::Answerer& answerer() {
    static Application::Answerer a;
    return a;
}

// Rethrows to learn the type: platform::Error gives its own message, another standard exception
// its what() text in the local encoding, and anything else a fixed translated sentence.
QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QCoreApplication::translate("platform::ui::Application", "An unknown error occurred.");
    }
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Under X11 the OK button would otherwise carry an icon the original boxes never had.
    setStyleSheet(QStringLiteral("* { dialogbuttonbox-buttons-have-icons: 0; }"));
    loadTranslations();
}

Application::~Application() = default;

Application* Application::instance() { return qobject_cast<Application*>(QCoreApplication::instance()); }

void Application::loadTranslations() {
    // Standard button captions (Yes, No, OK, Cancel) follow the system language.
    text::installTranslations(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void Application::setTitle(const QString& title) {
    m_title = title;
    setApplicationDisplayName(QString());
    setApplicationName(title);
}

void Application::setAnswerer(Answerer a) { answerer() = std::move(a); }

QMessageBox::StandardButton Application::messageBox(const QString& text, const QString& caption,
                                                    QMessageBox::StandardButtons buttons) {
    if (answerer()) return answerer()(text, caption, buttons);
    QMessageBox box(QMessageBox::NoIcon, caption, text, buttons);
    return QMessageBox::StandardButton(box.exec());
}

void Application::showException(const std::exception_ptr& error) {
    const QString text = messageOf(error);
    const Application* app = instance();
    const QString caption = app ? app->title() : QCoreApplication::applicationName();
    // With no application object no box can be shown, so the text goes to standard error instead.
    if (!QCoreApplication::instance()) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    messageBox(text, caption, QMessageBox::Ok);
}

// Returning false after the error is shown ends only this event; the event loop goes on with the
// next one.
bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showException(std::current_exception());
        return false;
    }
}

bool runHandler(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (...) {
        Application::showException(std::current_exception());
        return false;
    }
}

bool confirmRecordDelete() {
    return Application::messageBox(QStringLiteral("Delete record?"), QStringLiteral("Confirm"),
                                   QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

}  // namespace platform::ui
