#pragma once
// ISO images read back with xorriso and isoinfo, for the tests of the CD
// image: the files of one of its trees, each entry's mode, owner and date,
// and the label of the Joliet tree.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace cvtest {

// The trees an image holds: Rock Ridge (what this system reads), Joliet
// (what the player's system reads) and plain ISO 9660.
enum class IsoTree { RockRidge, Joliet, Iso9660 };

// xorriso's path, or empty when it is not installed.
QString xorrisoPath();

// Every file of one tree (relative path, "/" separated) with its bytes,
// as xorriso extracts them. *failure says why when the image cannot be
// read (an empty map then).
QMap<QString, QByteArray> isoFiles(const QString &iso, IsoTree tree, QString *failure = nullptr);

// One line per entry of the Rock Ridge tree as xorriso lists it (type and
// permissions, links, owner, group, size, date, path): the form to compare
// two images' modes and dates with.
QStringList isoListing(const QString &iso);

// isoinfo's path (Debian's genisoimage), or empty when it is not installed.
QString isoinfoPath();

// The directory records of the Joliet or the plain ISO 9660 tree as
// "isoinfo -l" lists them (flags, size, date, extent, name), the trees
// Windows reads; empty, with *failure saying why, when isoinfo fails.
QStringList isoinfoListing(const QString &iso, IsoTree tree, QString *failure = nullptr);

// The volume label of the Joliet tree, the one Windows shows; empty when
// the image has none.
QString jolietLabel(const QString &iso);

} // namespace cvtest
