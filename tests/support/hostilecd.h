#pragma once
// A small CD in which one file of one role is replaced by something that is
// not a plain file: a pipe, a directory, a link out, a link loop, a file
// nobody may read, a sparse file beyond the bound. The same rows drive the
// menu check in-process and the program's --check.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace cvtest {

enum class Hostile { Fifo, Directory, LinkOut, LinkLoop, Unreadable, Sparse };
enum class Role { StartMenu, SubMenu, Background, ButtonBitmap, CdTarget };

// root/menu is the program directory; root/docs holds the CD target
// "\docs\readme.txt" of the start menu's button 1; root/../outside lies
// outside both. CorvMn.ini names back.bmp, butt.bmp and the sub-menu
// corv_01.ini (button 0). Clean as made; replace() breaks one file.
struct HostileCd {
    HostileCd();
    // Makes the file of that role a `kind` entry.
    void replace(Hostile kind, Role role);
    QTemporaryDir tmp;
    QString root, dir, outside;
};

struct HostileRow {
    QString name;  // "fifo as start menu"
    Hostile kind;
    Role role;
    QString where; // "CorvMn.ini:1: error", or empty when it is no fault
    QString says;  // part of the one error's text
};
QList<HostileRow> hostileRows();

// Empty when the findings (each "FILE:LINE: severity" and its text) hold
// the row's error and no error of anything else (the same fault reported
// by both menus counts as the same); else what is wrong.
QString unexpected(const QList<QPair<QString, QString>> &findings, const HostileRow &row);

} // namespace cvtest
