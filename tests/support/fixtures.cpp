#include "fixtures.h"

#include <QFile>
#include <QImage>

namespace cvtest {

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
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor::fromRgb(rgb));
    const QString path = dir + QLatin1Char('/') + name;
    img.save(path, "BMP");
    return path;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace cvtest
