#pragma once
// The editor in the user's language.

class QCoreApplication;

namespace cv {

// Installs the editor's own translation and Qt's (qtbase_*.qm, for the
// standard buttons and dialogs) for the first of the desktop's languages
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as QLocale::system() reads them)
// that has one. English is the language the texts are written in: where it
// comes first nothing is installed, so an English or C locale shows the
// source texts even when a later language has a translation. The editor's
// translations are built into the program (":/i18n"); the installed copies
// beside it (share/cvmenued/translations) are looked at when one is missing.
// Menu files, file names and what the player shows never pass through here.
void installTranslations(QCoreApplication &app);

} // namespace cv
