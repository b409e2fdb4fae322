#pragma once
// A finding of the check (what is wrong, where), the compact list one run
// collects, and the lines they are printed as.

#include "model/dirlisting.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

struct Finding {
    enum class Severity { Error, Warning };
    QString file;      // bare name of the menu file, as on disk
    int line = 1;      // 1-based line of that file
    Severity severity = Severity::Error;
    QString text;

    bool isError() const { return severity == Severity::Error; }
    bool operator==(const Finding &o) const = default;
};

bool hasErrors(const QList<Finding> &findings);

// "FILE:LINE: error: text" (or "warning"), FILE as given.
QString formatFinding(const Finding &f, const QString &fileShown);

// A file name as one line of text: bytes that are not printable UTF-8 text
// and the backslash written as escapes (\n, \r, \t, \\, \xHH; a C1
// character as its two bytes).
QString escapedName(const QByteArray &raw);

// A text of the check, with the values of a menu in it, as one line that a
// terminal shows as it is: its control characters written as escapes (\n,
// \r, \t, \xHH; a character of the menu file is its byte there). The
// backslash stays as it is: paths of the CD hold it.
QString escapedText(const QString &text);

namespace check {

// The findings of one check, kept small: each text once in UTF-8, a file's
// name once for the findings of it that come in a row.
class FindingList {
public:
    // The text is kept with its control characters escaped (escapedText).
    void add(const QString &file, int line, Finding::Severity sev, const QString &text)
    {
        const size_t at = m_text.size();
        if (!appendUtf8(text))
            appendEscaped(text);
        m_notes.push_back(Note{idOf(file), line, sev, at, m_text.size() - at});
    }
    // The same for a text in pieces, put together here.
    void add(const QString &file, int line, Finding::Severity sev, std::initializer_list<QStringView> pieces)
    {
        const size_t at = m_text.size();
        for (const QStringView p : pieces) {
            if (!appendUtf8(p)) {
                m_text.resize(at);
                QString whole;
                for (const QStringView q : pieces)
                    whole.append(q);
                appendEscaped(whole);
                break;
            }
        }
        m_notes.push_back(Note{idOf(file), line, sev, at, m_text.size() - at});
    }

    // By file, regardless of case, then by line; findings that tie keep
    // the order they were found in.
    void sort()
    {
        std::vector<int> byName(m_files.size());
        for (size_t i = 0; i < byName.size(); ++i)
            byName[i] = int(i);
        const auto before = [this](int a, int b) {
            return m_files[size_t(a)].compare(m_files[size_t(b)], Qt::CaseInsensitive) < 0;
        };
        // The files come mostly in that order already (the check goes
        // through the menus by name).
        if (!std::is_sorted(byName.begin(), byName.end(), before))
            std::sort(byName.begin(), byName.end(), before);
        // Names that differ only in case share a rank: their findings go
        // by line.
        std::vector<int> rank(m_files.size());
        int r = 0;
        for (size_t k = 0; k < byName.size(); ++k) {
            if (k > 0 && m_files[size_t(byName[k - 1])].compare(m_files[size_t(byName[k])], Qt::CaseInsensitive) != 0)
                ++r;
            rank[size_t(byName[k])] = r;
        }
        const auto earlier = [&rank](const Note &a, const Note &b) {
            const int ra = rank[size_t(a.file)], rb = rank[size_t(b.file)];
            return ra != rb ? ra < rb : a.line < b.line;
        };
        if (!std::is_sorted(m_notes.begin(), m_notes.end(), earlier))
            std::stable_sort(m_notes.begin(), m_notes.end(), earlier);
    }

    qsizetype size() const { return qsizetype(m_notes.size()); }
    qsizetype fileCount() const { return qsizetype(m_files.size()); }
    qsizetype fileId(qsizetype i) const { return m_notes[size_t(i)].file; }
    const QString &file(qsizetype i) const { return m_files[size_t(m_notes[size_t(i)].file)]; }
    int line(qsizetype i) const { return m_notes[size_t(i)].line; }
    Finding::Severity severity(qsizetype i) const { return m_notes[size_t(i)].severity; }
    std::string_view text(qsizetype i) const
    {
        const Note &n = m_notes[size_t(i)];
        return std::string_view(m_text).substr(n.at, n.len);
    }

private:
    struct Note {
        int file;
        int line;
        Finding::Severity severity;
        size_t at, len;
    };

    // The text in UTF-8; false, adding nothing, when it needs escapes or
    // holds characters beyond the first plane (appendEscaped).
    bool appendUtf8(QStringView text)
    {
        // Put together on the stack, in pieces, and appended: the text's
        // room is never filled twice.
        constexpr qsizetype kPiece = 256;
        char buf[3 * kPiece];
        const size_t at = m_text.size();
        for (qsizetype from = 0; from < text.size(); from += kPiece) {
            if (!appendPiece(text.mid(from, std::min(kPiece, text.size() - from)), buf)) {
                m_text.resize(at);
                return false;
            }
        }
        return true;
    }
    bool appendPiece(QStringView text, char *buf)
    {
        char *p = buf;
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            if (char16_t(c - 0x20) < 0x5F) { // printable ASCII, nearly every character
                *p++ = char(c);
                continue;
            }
            if (isControlChar(ch) || QChar::isSurrogate(c))
                return false;
            if (c < 0x80) {
                *p++ = char(c);
            } else if (c < 0x800) {
                *p++ = char(0xC0 | (c >> 6));
                *p++ = char(0x80 | (c & 0x3F));
            } else {
                *p++ = char(0xE0 | (c >> 12));
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
                *p++ = char(0x80 | (c & 0x3F));
            }
        }
        m_text.append(buf, size_t(p - buf));
        return true;
    }
    // The text escaped (escapedText), in UTF-8 as Qt writes it.
    void appendEscaped(const QString &text)
    {
        const QByteArray t = escapedText(text).toUtf8();
        m_text.append(t.constData(), size_t(t.size()));
    }

    // The file of the finding before, or a new entry: a file whose
    // findings come in several runs is kept once a run (the sort ranks
    // them by name alike).
    int idOf(const QString &file)
    {
        if (m_last >= 0 && m_files[size_t(m_last)] == file)
            return m_last;
        m_last = int(m_files.size());
        m_files.push_back(file);
        return m_last;
    }

    std::vector<Note> m_notes;
    std::string m_text;
    std::vector<QString> m_files;
    int m_last = -1;
};

// Prints every finding of the list as printFindings() says; true when any
// is an error.
bool writeFindings(const FindingList &all, const std::function<QString(const QString &)> &shownFile,
                   const std::function<void(std::string_view)> &out);

} // namespace check
} // namespace cv
