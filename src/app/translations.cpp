/*
 * Chooses the interface language by walking the system's language list in order, and stops at
 * English or at the first language with a translation of the editor.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace cv {

void installTranslations(QCoreApplication &app)
{
    const QStringList dirs = {
        QStringLiteral(":/i18n"),
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/cvmenued/translations")),
    };
    for (const QString &name : QLocale::system().uiLanguages()) {
        const QLocale lang(name);
        // With "de, en" German is tried first; with "en, de" the loop ends here.
        if (lang.language() == QLocale::English || lang.language() == QLocale::C)
            return;
        // The application is the parent because installTranslator() does not take ownership.
        auto *own = new QTranslator(&app);
        bool found = false;
        for (const QString &dir : dirs) {
            if ((found = own->load(lang, QStringLiteral("cvmenued"), QStringLiteral("_"), dir)))
                break;
        }
        if (!found) {
            delete own;
            continue;
        }
        app.installTranslator(own);
        // Optional: without Qt's file the editor's own translation stays installed.
        auto *qt = new QTranslator(&app);
        if (qt->load(lang, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            app.installTranslator(qt);
        else
            delete qt;
        return;
    }
}

} // namespace cv
