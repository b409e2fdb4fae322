#pragma once
// The menu player signed with Authenticode before it goes on a CD, with
// Debian's osslsigncode and a PKCS#12 certificate (.pfx).
//
// The certificate's password is a secret: it is handed to each program that
// needs it on that program's standard input, never in its arguments (which
// every user of the machine can read) nor in its environment, and it is
// never part of a message. The variable kSignPasswordVariable, where a
// password may come from, is taken out of the children's environment.

#include <QByteArray>
#include <QString>

namespace cv {

// The environment variable the password is read from when no password file
// is given.
inline constexpr char kSignPasswordVariable[] = "CVMENUED_SIGN_PASSWORD";

// The password held in file: its bytes, one line break at the end dropped.
// False, with *error naming the file and the reason, when it cannot be read
// (missing, a folder, a pipe, unreadable).
bool readSignPassword(const QString &file, QByteArray *password, QString *error);

struct SignResult {
    bool ok = false;
    QString error;   // why the player was not signed
    QString signer;  // the certificate's subject, when ok
};

// Signs the program `player` with the certificate (a PKCS#12 file) into the
// new file `signedOut`. Refused, saying why: a certificate that cannot be
// read, is no PKCS#12 file, does not open with the password, holds no
// certificate with its key, has expired or is not valid yet; osslsigncode
// or openssl missing; a signing that fails.
SignResult signPlayer(const QString &player, const QString &certificate, const QByteArray &password,
                      const QString &signedOut);

struct CdImagePlan;

// Signs the player the plan puts on the CD (the one it adds, or the program
// directory's own) into the folder dir and makes the plan take the signed
// copy; the original stays as it is. Why not, or empty; *signer is the
// certificate's subject.
QString signPlayerOnCd(CdImagePlan *plan, const QString &certificate, const QByteArray &password,
                       const QString &dir, QString *signer);

} // namespace cv
