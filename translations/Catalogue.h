#pragma once

namespace translations {

// Installs the program's own messages (and Qt's) in the system language, where there is a
// catalogue for it. Call once the application object exists.
void installCatalogue();

}  // namespace translations
