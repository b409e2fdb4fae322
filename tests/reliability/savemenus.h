#pragma once
// Two menus that the save tests and their child process both build: one
// small, one with twenty long records, so that a save of the second takes
// a while and can be interrupted.

#include "model/menu.h"

namespace cvtest {

inline cv::Menu smallMenu()
{
    cv::Menu m;
    m.caption = QStringLiteral("Small menu");
    m.background = QStringLiteral("back.bmp");
    m.gap = 5;
    m.fontSize = 10;
    m.rate = QStringLiteral("10");
    m.buttonCount = 2;
    m.buttons[0].ButtImage = QStringLiteral("b0.bmp");
    m.buttons[0].ButtCmd = QStringLiteral("\\setup.exe");
    m.buttons[1].ButtImage = QStringLiteral("b1.bmp");
    m.buttons[1].ButtExit = 1;
    return m;
}

inline cv::Menu largeMenu()
{
    cv::Menu m = smallMenu();
    m.caption = QStringLiteral("Large menu");
    m.buttonCount = cv::kMaxButtons;
    for (int i = 0; i < cv::kMaxButtons; ++i) {
        cv::ButtonRecord &b = m.buttons[i];
        b.ButtImage = QStringLiteral("b%1.bmp").arg(i);
        b.ButtCmd = QStringLiteral("http://www.example.com/%1").arg(i);
        b.ButtArg = QString(2000, QLatin1Char('a' + i % 26));
        b.ButtDesc = QString(20000, QLatin1Char('A' + i % 26));
    }
    return m;
}

} // namespace cvtest
