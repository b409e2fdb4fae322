#pragma once
// The CD image on the command line.

#include <QString>

namespace cv {

// Checks the menus of programDir as --check does (printing its findings);
// with no error, writes the ISO image of the CD root (cdRoot, or the
// program directory when empty) to out, labelled volume (or the start
// menu's caption made into a label when empty), with a progress line on
// stderr. Returns the exit code: 0 written, 1 a check error, a name the CD
// cannot hold or a failed write (no file is left), 2 bad arguments or
// directories (OUT that is not a regular file), 130 interrupted. player is
// the menu player put on the CD (findPlayer()), or empty: the CD then has
// none, which is said. web: the image also holds the menus as web pages
// (addWebVersion()).
// signCertificate, when not empty, is the PKCS#12 certificate the player
// on the CD is signed with, its password read from signPasswordFile or, when
// that is empty, from the environment (kSignPasswordVariable); a
// certificate or password that cannot be used fails the run (1) before
// anything is written.
int runPublish(const QString &programDir, const QString &cdRoot, const QString &out, const QString &volume,
               const QString &player, const QString &signCertificate = QString(),
               const QString &signPasswordFile = QString(), bool web = false);

} // namespace cv
