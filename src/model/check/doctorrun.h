#pragma once
// One run of the check over a program directory: its state, and the checks
// it makes. The checks of the directory as a whole (names, leftovers, the
// menu files, sub-menus, reach from the start menu) are in dirchecks.cpp;
// the checks of one menu's values (its bitmaps, commands and areas) are in
// menuchecks.cpp, called from checkMenu(). A new check of a menu's values
// goes there, one member function called from checkMenu(); a new check of
// the directory goes into dirchecks.cpp, called from run().

#include "model/bitmapprobe.h"
#include "model/check/finding.h"
#include "model/dirlisting.h"
#include "model/safefile.h"

#include "core/menufile.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cv {
struct ReadResult;
}

namespace cv::check {

struct Bitmap {
    QString disk;      // name on disk; empty when not found
    BitmapProbe probe; // what the probe says of it (without the picture)
};

// A file of the program directory named "*.INI" (any case), as it was
// found when the directory was looked at.
struct IniFile {
    SafeFile::Verdict open = SafeFile::Verdict::Ok;
    bool menu = false;     // its first line begins with "Corvela Graphic"
    qint64 size = 0;
    int facts = -1;        // a menu: the place of its facts
    bool looked = false;   // it is a "*.INI" file, and was looked at
};

struct MenuFacts {
    QString file;           // name on disk
    std::vector<int> links; // the menus it opens, by their place among the facts
};

class Doctor {
public:
    Doctor(const QString &programDir, const QString &cdRoot, const QLocale &loc);

    FindingList run();

private:
    void add(const QString &file, int line, Finding::Severity sev, const QString &text);
    void error(const QString &file, int line, const QString &text);
    void error(const QString &file, int line, std::initializer_list<QStringView> pieces);
    void warning(const QString &file, int line, const QString &text);

    // Names the check cannot read a menu by, or print on one line: each is
    // a finding of its own, the name shown escaped.
    void checkNames();

    static QByteArray rawBytes(const DirListing &l, qsizetype i);

    // Temporary files of saves that a kill or a crash cut short.
    void checkLeftovers();

    // The program directory's path on the CD, by which the start-up file
    // made for the CD image names the player: letters outside ASCII are
    // read differently by Windows of another language.
    void checkStartupPath();

    // The "*.INI" files (any case) of the program directory, by name
    // regardless of case: their places in the program directory's listing.
    std::vector<qsizetype> iniFiles();

    // The menu list of the settings window holds the "*.INI" files whose
    // first line begins with "Corvela Graphic". Each is opened once, the
    // way the editor opens it; a menu's bytes go to *data. What cannot be
    // opened is remembered for the findings of whoever names it.
    IniFile &lookAtIni(qsizetype entry, const QString &e, std::string *data);

    // Reads into (*buf)[from, to) until it is full, the file ends, or (when
    // whole >= 0) whole bytes are in: how far it got, or -1 on an error.
    static qint64 readUpTo(int fd, std::string *buf, qint64 from, qint64 to, qint64 whole = -1);

    // A sub-menu named by a button, looked at once every menu file is known.
    struct SubMenu {
        QString file;
        int line;
        int button;
        qsizetype entry; // in the program directory's listing
        QString disk;
        qsizetype facts; // index of the naming menu's facts
    };

    void checkSubMenus(QList<MenuFacts> &facts);

    // What is wrong with a menu file that the directory holds under this
    // name and that is not a readable menu: the words after its quoted name.
    // entry: its place in the program directory's listing.
    QString menuProblem(qsizetype entry, const QString &disk) const;
    // The "*.INI" file at that place of the listing, as it was looked at;
    // null when it is none or was not looked at.
    const IniFile *iniAt(qsizetype entry) const;

    const Bitmap &bitmap(const std::string &raw);

    // A bitmap a menu names (the background for button -1), by its bytes
    // in the file; reports what is wrong with it. False when it cannot be
    // shown; *size is its size when it can.
    bool checkBitmap(const QString &file, int line, int button, const std::string &raw, QSize *size);

    // Where a command on the CD leads: the path below the CD root (or the
    // program directory for "%file"). Returns true when it is there; *shown
    // is the path looked for, *problem what makes it unusable when it is.
    // Each command that leads to something is resolved once a run; links
    // alone are followed (realpath), the rest is what the listings say.
    bool resolveOnCd(const QString &cmd, QString *shown, QString *problem);

    // A button's command, by its bytes in the file.
    void checkCommand(const QString &file, int line, int button, const std::string &raw);
    // A bare %CD% in a button's argument: the drive letter alone.
    void checkArgument(const QString &file, int line, int button, const std::string &raw);

    // The canvas arithmetic: every button, the text area and the control
    // area have to lie on the background.
    void checkArea(const QString &file, int line, const QString &what, int l, int t, int r, int b, QSize bg);

    MenuFacts checkMenu(const QString &file, const IniFile &ini, std::string_view data);

    void checkReach(const QList<MenuFacts> &facts);

    QString m_dir;
    QString m_cd;
    QLocale m_loc;
    QByteArray m_cdCanonical, m_dirCanonical;
    QList<SubMenu> m_subMenus;
    qsizetype m_factsAt = 0;
    std::vector<IniFile> m_inis; // by place in the program directory's listing
    DirListings m_dirs;
    std::unordered_map<std::string, Bitmap> m_bitmaps;
    // What resolveOnCd found for a command that leads to something, by the
    // command as written.
    struct Target {
        bool there;
        QString shown;
        QString problem;
    };
    QHash<QString, Target> m_targets;
    int m_dirFd = -1;
    core::Menu m_menu;          // the menu being checked; its strings keep their room
    std::string m_name;         // the background's name being checked
    std::string m_nameBytes;    // the menu file's name being opened
    core::NumberFormat m_format; // the locale's numbers, as the editor reads them
    FindingList m_out;
};

} // namespace cv::check
