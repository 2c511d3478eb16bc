/*
 * Installs one Qt translation catalogue chosen by the system locale.
 */
#include "platform/text/Translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace platform::text {

bool installTranslations(const QString& catalogue, const QString& folder) {
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    // Parented to the application so that an installed translator lives as long as it does; on
    // failure it is deleted at once.
    auto* translator = new QTranslator(app);
    if (translator->load(QLocale::system(), catalogue, QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

}  // namespace platform::text
