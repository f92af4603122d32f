// Qt's own texts in the session's language: the program's texts are German in every session, but
// the dialogs the platform provides speak the session's language, as the common dialogs of Windows
// do.
#include "platform/ports/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace qtport {

std::unique_ptr<QTranslator> toolkitTranslation(const QLocale& language) {
    auto translator = std::make_unique<QTranslator>();
    // Tries the language's names from the most to the least specific (de_DE, then de) as file
    // names qtbase_<name>.qm; Debian's qt6-translations-l10n puts them into Qt's translations
    // folder.
    if (!translator->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    return translator;
}

void useSessionLanguageForToolkitTexts() {
    // QLocale() is the session's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) unless the program
    // set another default, which it does not.
    std::unique_ptr<QTranslator> translator = toolkitTranslation(QLocale());
    if (translator != nullptr && QCoreApplication::installTranslator(translator.get())) {
        translator.release()->setParent(QCoreApplication::instance());
    }
}

}  // namespace qtport
