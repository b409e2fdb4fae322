#pragma once
// Code-signing certificates for the tests of the signed player, made with
// openssl in a folder of their own: a certificate authority ("ca.crt"), a
// signer's certificate and key valid for ten days ("signer.pfx") and the
// same expired yesterday ("expired.pfx"), both PKCS#12 files under one
// password; and the check of a signed program with "osslsigncode verify".

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace cvtest {

struct SigningKeys {
    // Makes them; false, with error saying why, when openssl fails or is
    // missing.
    bool make(const QByteArray &password);
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
    QString error;
};

// Empty when "osslsigncode verify" finds exe signed by a certificate of the
// authority caFile; else what it said.
QString verifySignature(const QString &exe, const QString &caFile);

} // namespace cvtest
