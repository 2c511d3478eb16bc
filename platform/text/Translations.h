#pragma once
// Messages in the user's language: the catalogues are Qt translation files (.qm) chosen by the
// system language. English, the language of the source texts, needs none.
#include <QString>

namespace platform::text {

// Installs `catalogue`_<language>.qm from `folder` into the running application when the system
// language has one. Needs a QCoreApplication; returns whether a catalogue was installed.
bool installTranslations(const QString& catalogue, const QString& folder);

}  // namespace platform::text
