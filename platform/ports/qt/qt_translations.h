// Qt's own texts (the file dialogs' buttons and labels) in the language of the user's session.
#pragma once

#include <QLocale>
#include <memory>

class QTranslator;

namespace qtport {

// Qt's catalogue of its own texts for `language`, from the folder Qt keeps its translations in;
// none where Qt has no catalogue for that language, or where its texts are English anyway.
std::unique_ptr<QTranslator> toolkitTranslation(const QLocale& language);

// Installs the catalogue for the session's language into the application, which keeps it.
void useSessionLanguageForToolkitTexts();

}  // namespace qtport
