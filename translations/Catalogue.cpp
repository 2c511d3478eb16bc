#include "translations/Catalogue.h"

#include <QtGlobal>

#include "platform/text/Translations.h"

// The catalogues live in a static library: keep them linked in.
static void ensureResources() { Q_INIT_RESOURCE(velmora_i18n); }

namespace translations {

void installCatalogue() {
    ensureResources();
    platform::text::installTranslations(QStringLiteral("velmora"), QStringLiteral(":/i18n"));
}

}  // namespace translations
