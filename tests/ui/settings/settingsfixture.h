#pragma once
// A started editor on a temporary program directory, driven through the
// scripted desktop, for the settings window tests.

#include "app/startup.h"
#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"
#include "ui/settings/form2.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <memory>

namespace cvtest {

// A scripted desktop that counts the files it opens for reading.
class CountingDesktop : public cv::FakeDesktop {
public:
    bool readFile(const QString &bareName, QByteArray *out, qint64 maxBytes = -1) const override
    {
        ++reads;
        readNames << bareName;
        if (unreadable.contains(bareName))
            return false;
        return cv::FakeDesktop::readFile(bareName, out, maxBytes);
    }
    QStringList listFiles(const QString &pattern) const override
    {
        ++listings;
        return cv::FakeDesktop::listFiles(pattern);
    }
    mutable int reads = 0;
    mutable QStringList readNames;
    mutable int listings = 0;
    QStringList unreadable; // names whose reading fails

    // With modal set, every message box also runs a real modal dialog (it
    // closes itself), as the desktop's own boxes block the other windows.
    int messageBox(QWidget *parent, const QString &text, int style, const QString &title) override
    {
        if (modal) {
            QDialog box(parent);
            QTimer::singleShot(0, &box, &QDialog::accept);
            box.exec();
        }
        return cv::FakeDesktop::messageBox(parent, text, style, title);
    }
    bool modal = false;
};

// A menu file's bytes: the fixed lines with the given caption, background
// and anchor (pixels), and `buttons` records using button.bmp.
inline QByteArray menuBytes(const QString &caption, const QString &background = QStringLiteral("back.bmp"),
                            int anchorLeftPx = 30, int anchorTopPx = 20, int buttons = 2)
{
    QStringList l = fixedLines();
    l[2] = caption;
    l[3] = background;
    l[6] = QString::number(anchorTopPx);
    l[7] = QString::number(anchorLeftPx);
    for (int i = 0; i < buttons; ++i)
        l << record(QStringLiteral("button.bmp"), QStringLiteral("prog%1.exe").arg(i));
    l << QString();
    return crlf(l);
}

struct Session {
    QTemporaryDir dir;
    CountingDesktop desk;
    std::unique_ptr<cv::Editor> ed;

    Session()
    {
        // The flag file keeps the first-use note away; it is an *.INI
        // that is no menu.
        put(QStringLiteral("CVMenuEd.INI"), QByteArray("This file is a flag.\r\n"));
        writeBitmap(dir.path(), QStringLiteral("back.bmp"), 640, 480);
        writeBitmap(dir.path(), QStringLiteral("button.bmp"), 100, 30);
    }
    ~Session()
    {
        if (ed && ed->form2)
            ed->form2->Timer2->stop();
        ed.reset();
    }

    QString put(const QString &name, const QByteArray &data) { return writeFile(dir.path(), name, data); }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QByteArray bytes(const QString &name) const { return readAll(path(name)); }

    // Runs the start-up on the program directory; the window is shown
    // and active. Messages of the start-up are forgotten.
    bool start(const QString &commandLine = QString())
    {
        ed = std::make_unique<cv::Editor>(desk);
        cv::StartOptions opt;
        opt.programDir = dir.path();
        opt.commandLine = commandLine;
        if (!cv::startup(*ed, opt))
            return false;
        startupMessages = desk.texts();
        desk.clear();
        form()->activateWindow();
        return QTest::qWaitForWindowActive(form());
    }

    cv::Form2 *form() const { return ed->form2; }

    // Picks an entry of a list the way the author does: opens the list
    // and clicks the entry.
    static bool choose(QComboBox *box, const QString &text)
    {
        const int idx = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        return choose(box, idx);
    }
    static bool choose(QComboBox *box, int idx)
    {
        if (idx < 0 || idx >= box->count())
            return false;
        box->showPopup();
        QAbstractItemView *view = box->view();
        if (!QTest::qWaitForWindowExposed(view->window()))
            return false;
        const QModelIndex mi = view->model()->index(idx, box->modelColumn(), view->rootIndex());
        view->scrollTo(mi);
        const QPoint at = view->visualRect(mi).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        return !view->window()->isVisible() && box->currentIndex() == idx;
    }

    // Types into a widget that first takes the focus.
    static void typeInto(QWidget *w, const QString &text)
    {
        w->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w, text);
    }

    QStringList startupMessages;
};

inline QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace cvtest
