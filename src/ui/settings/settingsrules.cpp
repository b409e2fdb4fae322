#include "settingsrules.h"

#include "model/menufile/menufile.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <sys/stat.h>

#include <cmath>

namespace cv {

namespace {

// Rounds halves to the even neighbour, as the integer conversions do.
double roundHalfEven(double v)
{
    const double f = std::floor(v);
    const double d = v - f;
    if (d > 0.5)
        return f + 1;
    if (d < 0.5)
        return f;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1;
}

} // namespace

bool isNumericText(const QString &text, double *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Only plain decimal forms; QLocale alone would also take "inf" and "nan".
    for (QChar c : t) {
        const bool ok = c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-')
                        || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('e')
                        || c == QLatin1Char('E');
        if (!ok)
            return false;
    }
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

RateCheck checkRate(const QString &text)
{
    double v = 0;
    if (!isNumericText(text, &v))
        return {QStringLiteral("30"), true};
    const double r = roundHalfEven(v);
    // Above the 16-bit range counts as above the limit; below it is left
    // alone like any other negative rate.
    if (r > 6500)
        return {QStringLiteral("6500"), false};
    return {text, false};
}

QPoint nudgeStep(int cell)
{
    switch (cell) {
    case 0: return {-1, -1};
    case 1: return {0, -1};
    case 2: return {1, -1};
    case 3: return {-1, 0};
    case 5: return {1, 0};
    case 6: return {-1, 1};
    case 7: return {0, 1};
    case 8: return {1, 1};
    default: return {0, 0};
    }
}

QString plainNumber(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qlonglong(v));
    return QString::number(v, 'g', 7);
}

QString anchorCaption(int leftTwips, int topTwips, int twipp)
{
    const double t = core::usableTwipp(twipp);
    return QCoreApplication::translate("cv::Form2", "Button Anchor: %1, %2").arg(plainNumber(leftTwips / t), plainNumber(topTwips / t));
}

bool pullAnchorIn(int *left, int *top, int width, int height)
{
    if (!(*left > width || *top > height))
        return false;
    // Each pass shrinks both values; a canvas of no size ends once both are 0.
    for (int pass = 0; pass < 64 && (*left > width || *top > height); ++pass) {
        *left = int(roundHalfEven(*left / 15.0));
        *top = int(roundHalfEven(*top / 15.0));
    }
    return true;
}

namespace {

bool statStamp(const QString &path, bool wantDir, HeaderCache::Stamp *s)
{
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &st) != 0 || (wantDir ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)))
        return false;
    s->size = qint64(st.st_size);
    s->modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s->changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s->fileId = quint64(st.st_ino);
    return true;
}

} // namespace

bool HeaderCache::stampOf(const QString &path, Stamp *s) { return statStamp(path, false, s); }
bool HeaderCache::dirStampOf(const QString &path, Stamp *s) { return statStamp(path, true, s); }

QStringList HeaderCache::menus(const QStringList &candidates, const StampFn &stamp, const ReadFn &readHead)
{
    QStringList out;
    QHash<QString, Entry> next;
    next.reserve(candidates.size());
    for (const QString &name : candidates) {
        Stamp s;
        if (!stamp(name, &s))
            continue; // gone between the listing and now
        const auto known = m_known.constFind(name);
        if (known != m_known.constEnd() && known->stamp == s) {
            next.insert(name, *known);
            if (known->isMenu)
                out << name;
            continue;
        }
        QByteArray head;
        if (!readHead(name, &head))
            continue; // unreadable now: left out, tried again next time
        // A file still being written may show a newer stamp than the bytes
        // just read; check the stamp again and remember nothing if it moved.
        Stamp after;
        if (!stamp(name, &after))
            continue;
        const bool isMenu = isMenuHeader(head);
        if (after == s)
            next.insert(name, Entry{s, isMenu});
        if (isMenu)
            out << name;
    }
    m_known.swap(next);
    return out;
}

} // namespace cv
