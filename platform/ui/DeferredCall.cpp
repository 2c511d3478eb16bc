/*
 * Reports an exception through Application::showException, queued on the application object, or at
 * once when no application exists.
 */
#include "platform/ui/DeferredCall.h"

#include <QCoreApplication>

#include "platform/ui/Application.h"

namespace platform::ui {

void showExceptionLater(const std::exception_ptr& error) {
    QObject* app = QCoreApplication::instance();
    if (!app) {
        Application::showException(error);
        return;
    }
    QMetaObject::invokeMethod(
        app, [error] { Application::showException(error); }, Qt::QueuedConnection);
}

}  // namespace platform::ui
