// Child process of the save tests: saves the small and the large menu in
// turn into NAME in DIR, for ever, through the editor's own save. Prints
// "small" or "large" after each save, naming the menu now in the file.
//
//   cvsavehelper DIR NAME

#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "savemenus.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: cvsavehelper DIR NAME\n");
        return 2;
    }
    cv::FakeDesktop desk;
    desk.setProgramDir(QString::fromLocal8Bit(argv[1]));
    cv::Editor ed(desk);
    ed.doc.INIFile = QString::fromLocal8Bit(argv[2]);
    for (unsigned long i = 0;; ++i) {
        ed.menu = i % 2 ? cvtest::smallMenu() : cvtest::largeMenu();
        if (!ed.saveMenu()) {
            std::fprintf(stderr, "cvsavehelper: save failed\n");
            return 1;
        }
        desk.clear();
        std::printf(i % 2 ? "small\n" : "large\n");
        std::fflush(stdout);
    }
}
