#pragma once
// Fixtures for the benchmarks: program directories made in a temporary
// directory, with bitmaps and menu files written here.

#include "model/menu.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace cvbench {

// The bytes of a bitmap file of the given size, one colour.
QByteArray bitmapBytes(int w, int h, unsigned rgb);
void writeBytes(const QString &dir, const QString &name, const QByteArray &data);

// A menu of `buttons` buttons of 200 x 60 over an 800 x 600 background,
// each button with its own bitmap "b00.bmp".."b19.bmp", a command, an
// argument and a two-line description.
cv::Menu benchMenu(int buttons = 20);

// A program directory holding the background, the button bitmaps and
// the menu file "corvbench.ini" of benchMenu().
struct MenuDir {
    explicit MenuDir(int buttons = 20);
    QString path() const { return tmp.path(); }
    QString filePath() const { return tmp.path() + QStringLiteral("/corvbench.ini"); }
    QTemporaryDir tmp;
    cv::Menu menu;
    static const QString kName;
};

// One MenuDir for the whole run, left unchanged for more than three
// seconds before it is first handed out (the first call waits for that):
// the state of a program directory that the author is not changing at
// that moment, in which the desktop may keep its listing. It holds the
// first-use flag file.
const MenuDir &quietMenuDir();

// A program directory of `files` files, one in ten a menu ("corv00000.ini",
// a menu of one button) and the rest bitmaps ("f00001.bmp", 200 x 60).
struct BigDir {
    explicit BigDir(int files);
    QString path() const { return tmp.path(); }
    QTemporaryDir tmp;
    QString firstMenu;
    qint64 madeAtMs = 0;
};
// The BigDir of that many files for the whole run, unchanged for more
// than three seconds when handed out.
const BigDir &quietBigDir(int files);

// A program directory of `count` bitmaps of 200 x 60 ("img0000.bmp"...) and
// a menu "corvbrowse.ini" of one button using the first.
const MenuDir &browseDir(int count);

// A program directory of `menus` menus chained by sub-menu buttons from
// CorvMn.ini, each with three more buttons whose targets are missing (one
// beside the menus, one below the CD root, one in a directory of the CD),
// and `others` other files. With targetsThere, those three name files that
// are there instead (a hundred beside the menus, one in ten of them a
// link to another, a hundred below the CD root, twenty in a directory of
// it), each named by many menus in other letter cases.
struct DoctorDir {
    DoctorDir(int menus, int others, bool targetsThere = false);
    QString path() const { return tmp.path(); }
    QTemporaryDir tmp;
};

// Fixtures made once for the whole run are removed when the run ends
// (main calls removeRunFixtures), so that a run leaves no files behind.
// CV_BENCH_KEEP_FIXTURES=1 in the environment keeps them, for measuring
// other programs on the same directories afterwards.
void atRunEnd(std::function<void()> f);
void removeRunFixtures();
template <class T>
T *forTheRun(T *fixture)
{
    atRunEnd([fixture] { delete fixture; });
    return fixture;
}

// Copies every file of `from` into `to`.
bool copyDir(const QString &from, const QString &to);

} // namespace cvbench
