/*
 * Makes the files that tests work on: menu texts, bitmaps, a whole program directory, and odd
 * files such as pipes and sparse files. Menu text starts as a list of lines from fixedLines() and
 * record(), becomes bytes in crlf() and reaches the disk through writeFile(). makeProgramDir()
 * instead derives its files from a menu object. asNobody() stands apart and runs a function in a
 * child process with lowered rights.
 */
#include "fixtures.h"

#include "document/editor.h"
#include "model/menufile/menufile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cvtest {

// Each character becomes one Latin-1 byte, so characters outside Latin-1 are lost. An empty list
// gives no bytes at all.
QByteArray crlf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines) {
        out += l.toLatin1();
        out += "\r\n";
    }
    return out;
}

QStringList fixedLines()
{
    return {
        QStringLiteral("Corvela Graphic Menu Editor Menu Definition File. Version: 5.0.0"),
        QStringLiteral("Reserved"),
        QStringLiteral("My Caption"), // 3
        QStringLiteral("back.bmp"),   // 4
        QStringLiteral("0"),          // 5 position
        QStringLiteral("10"),         // 6 gap
        QStringLiteral("20"),         // 7 anchor top
        QStringLiteral("30"),         // 8 anchor left
        QStringLiteral("0"),          // 9 orientation
        QStringLiteral("Reserved"),
        QStringLiteral("Reserved"),
        QStringLiteral("500"), // 12 MNX1
        QStringLiteral("5"),   // 13
        QStringLiteral("560"), // 14
        QStringLiteral("25"),  // 15
        QStringLiteral("Hello"), // 16
        QStringLiteral("10"),    // 17
        QStringLiteral("False"), // 18
        QStringLiteral("False"), // 19
        QStringLiteral("False"), // 20
        QStringLiteral("255"),   // 21
        QStringLiteral("128"),   // 22
        QStringLiteral("0"),     // 23
        QStringLiteral("100"),   // 24 FTX1
        QStringLiteral("300"),   // 25
        QStringLiteral("400"),   // 26
        QStringLiteral("350"),   // 27
        QStringLiteral("0"),     // 28
        QStringLiteral("0"),     // 29
        QStringLiteral("10"),    // 30
        QStringLiteral("0"),     // 31
    };
}

QStringList record(const QString &image, const QString &cmd, const QString &exit, const QString &arg,
                   const QString &desc)
{
    return {image, cmd, exit, arg, desc};
}

QString writeFile(const QString &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
    return path;
}

QString writeBitmap(const QString &dir, const QString &name, int w, int h, unsigned rgb)
{
    return writeFile(dir, name, pictureBytes(w, h, "BMP", rgb));
}

QByteArray pictureBytes(int w, int h, const char *format, unsigned rgb)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor::fromRgb(rgb));
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return out;
}

// A file that cannot be opened and an empty file both give an empty array.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void makeProgramDir(const QString &dir, const cv::Menu &menu)
{
    writeFile(dir, cv::Editor::kFlagFile, "flag\r\n");
    if (!menu.background.isEmpty())
        writeBitmap(dir, menu.background);
    for (int i = 0; i < menu.buttonCount; ++i) {
        const cv::ButtonRecord &b = menu.buttons[i];
        if (!b.ButtImage.isEmpty())
            writeBitmap(dir, b.ButtImage);
        // Only a name directly behind the backslash gets a file: \VIEW.EXE writes VIEW.EXE, while
        // \docs\readme.txt holds a second backslash and writes nothing.
        const QString target = b.ButtCmd.mid(1);
        if (b.ButtCmd.startsWith(QLatin1Char('\\')) && !target.isEmpty() && !target.contains(QLatin1Char('\\')))
            writeFile(dir, target, "MZ");
    }
    writeFile(dir, cv::kStartMenu, cv::buildMenuText(menu, cv::core::kTwipsPerPixel));
}

QByteArray bmpHeaderOnly(int w, int h, int bpp)
{
    QByteArray b(54, '\0');
    auto put32 = [&b](int at, quint32 v) { qToLittleEndian<quint32>(v, b.data() + at); };
    auto put16 = [&b](int at, quint16 v) { qToLittleEndian<quint16>(v, b.data() + at); };
    b[0] = 'B';
    b[1] = 'M';
    // BMP rows are padded to a multiple of 4 bytes. At 24 bits a width of 3 gives (72 + 31) / 32 =
    // 3 words, so 12 bytes for 9 bytes of pixels; with a height of 2 the declared file size is 54
    // + 24 = 78.
    const qint64 row = ((qint64(w) * bpp + 31) / 32) * 4;
    put32(2, quint32(54 + quint64(row) * quint64(h))); // wraps for absurd sizes, as a file field does
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(w));
    put32(22, quint32(h));
    put16(26, 1);
    put16(28, quint16(bpp));
    return b;
}

bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// Writes head and then sets the length, which leaves a hole behind it. A size smaller than head
// cuts head short.
bool makeSparse(const QString &path, qint64 size, const QByteArray &head)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(head) != head.size())
        return false;
    return f.resize(size);
}

// The result travels as an exit status, so only 0 to 254 come back unchanged: 256 returns as 0,
// and 255 or -1 is taken for a failure. Whatever fn changes in memory stays in the child.
int asNobody(const std::function<int()> &fn)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        const struct passwd *pw = ::getpwnam("nobody");
        const uid_t uid = pw ? pw->pw_uid : 65534;
        const gid_t gid = pw ? pw->pw_gid : 65534;
        // Groups go first, then the group id, then the user id, because after setuid() the process
        // no longer has the right to change the others. A caller that is not root may fail here
        // and go on, but must still pass the next two calls.
        if (::setgroups(0, nullptr) != 0 && ::geteuid() == 0)
            ::_exit(255);
        if (::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(255);
        ::_exit(fn() & 0xff);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

} // namespace cvtest
