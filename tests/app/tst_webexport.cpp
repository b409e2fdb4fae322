// "cvmenued --export-web": the pages of a small CD in a real browser
// (chromium, headless, one start for the whole test): each page's pixels
// against --render outside the text area, the caption as the title, the
// description on hover and on keyboard focus (markup in it shown as text),
// the entry animation ended by a key or a click, a link for each kind of command
// resolved against the pages' directory, a program offered as a file, a
// sub-menu and back, the exit button; and the refusals, which leave
// nothing behind.

#include "support/browser.h"
#include "support/fixtures.h"
#include "support/program.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cvtest;

namespace {

// A bitmap with a pattern, so that a picture drawn one pixel off or in
// other colours shows.
void writePattern(const QString &path, int w, int h, int seed)
{
    // The colour depends on position and seed: at (0, 0) seed 1 gives (40, 90, 30) and seed 3
    // gives (120, 14, 90), since 270 wraps at 256. Pictures drawn with different seeds can thus be
    // told apart.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7 + seed * 40) % 256, (y * 5 + seed * 90) % 256, ((x ^ y) + seed * 30) % 256));
    // On failure QVERIFY returns from this helper only; the caller runs on.
    QVERIFY(img.save(path, "BMP"));
}

// A place in the menu file: pixels.
QString px(int v)
{
    return QString::number(v);
}

// Holds the characters that HTML treats specially. The tests compare it unescaped with what the
// page shows, so an escape lost or applied twice makes them fail.
const QString kDesc0 = QStringLiteral("Read <b>me</b> & \"you\" 'here'");

// A CD: cd/menu is the program directory, its start menu has a button of
// each kind and a sub-menu whose one button closes it.
struct Cd {
    // Owns the whole tree and removes it with the object, so each Cd is independent of the others.
    QTemporaryDir tmp;
    QString root() const { return tmp.filePath(QStringLiteral("cd")); }
    QString menu() const { return tmp.filePath(QStringLiteral("cd/menu")); }
    // Lies inside the CD root, so links from the pages to docs and tools can be relative. The
    // constructor does not create it; the export does.
    QString out() const { return tmp.filePath(QStringLiteral("cd/web")); }
    Cd()
    {
        // mkpath makes the missing parents too, so "cd" needs no entry of its own.
        for (const char *d : {"cd/menu", "cd/docs", "cd/tools"})
            QDir(tmp.path()).mkpath(QLatin1String(d));
        // Both backgrounds are smaller than the 500 x 400 window set in initTestCase, which leaves
        // a visible border around the menu: 50 px on each side here, 100 px for the sub-menu.
        writePattern(menu() + QStringLiteral("/back.bmp"), 400, 300, 1);
        writePattern(menu() + QStringLiteral("/back2.bmp"), 300, 200, 2);
        // The seeds run from 3 to 9, clear of the 1 and 2 used for the backgrounds, so a button
        // mistaken for another picture shows in the pixel comparison.
        for (int i = 0; i < 7; ++i)
            writePattern(menu() + QStringLiteral("/butt%1.bmp").arg(i), 120, 24, 3 + i);
        writeFile(root() + QStringLiteral("/docs"), QStringLiteral("readme.txt"), "read me\r\n");
        // A space and a # must be percent-encoded in a link; a bare # would cut the address off
        // there and start a fragment.
        writeFile(root() + QStringLiteral("/docs"), QStringLiteral("a b#c.txt"), "spaces\r\n");
        writeFile(root() + QStringLiteral("/docs"), QStringLiteral("Caf\u00e9 Men\u00fc.txt"), "western\r\n");
        writeFile(root() + QStringLiteral("/tools"), QStringLiteral("setup.exe"), "MZ stand-in");
        // This file really exists where the command "..\..\outside.txt" leads from cd/menu, so a
        // missing link for it is due to its place and not to its absence.
        writeFile(tmp.path(), QStringLiteral("outside.txt"), "not on the disc");

        QStringList l = fixedLines();
        // The caption becomes the page title, so its angle brackets and accent test the escaping
        // there as well.
        l[2] = QStringLiteral("Sommer Caf\u00e9 <1>");
        l[5] = QStringLiteral("4");
        l[6] = px(20);
        l[7] = px(20);
        l[11] = px(340), l[12] = px(260), l[13] = px(390), l[14] = px(290);
        l[15] = QStringLiteral("Point at a button");
        l[16] = QStringLiteral("10");
        l[23] = px(160), l[24] = px(20), l[25] = px(390), l[26] = px(120);
        l[27] = QStringLiteral("1"); // an entry animation
        // Commands and descriptions are matched by index, and button i has the id "b" plus i on
        // the page, which linksByKind_data relies on. A leading backslash starts at the CD root, a
        // bare name at the program directory, and an empty command is the exit. An insertion in
        // the middle shifts all the later ids.
        const QStringList cmds = {QStringLiteral("\\docs\\readme.txt"), QStringLiteral("http://example.org/page?a=1&b=2"),
                                  QStringLiteral("mailto:someone@example.org"), QStringLiteral("CorvMn2.ini"),
                                  QStringLiteral("\\tools\\setup.exe"), QStringLiteral("\\docs\\a b#c.txt"),
                                  QString(), QStringLiteral("..\\..\\outside.txt"),
                                  QStringLiteral("\\docs\\Caf\u00e9 Men\u00fc.txt"), QStringLiteral("\\docs\\")};
        const QStringList descs = {kDesc0,         QStringLiteral("Web"),     QStringLiteral("Mail"),
                                   QStringLiteral("More"), QStringLiteral("Install"), QStringLiteral("Spaces"),
                                   QStringLiteral("Leave"), QStringLiteral("Out"), QStringLiteral("Western"),
                                   QStringLiteral("Folder")};
        // Buttons 6 to 9 share butt6.bmp, so ten buttons need only seven pictures, and the export
        // is expected to write butt6.png once.
        for (int i = 0; i < 10; ++i)
            l += record(QStringLiteral("butt%1.bmp").arg(std::min(i, 6)), cmds[i], QStringLiteral("0"), QString(), descs[i]);
        writeFile(menu(), QStringLiteral("CorvMn.ini"), crlf(l + QStringList{QString()}));

        QStringList s = fixedLines();
        s[2] = QStringLiteral("Second");
        s[3] = QStringLiteral("back2.bmp");
        s[6] = px(30);
        s[7] = px(30);
        s[11] = s[12] = s[13] = s[14] = QStringLiteral("0");
        s[23] = px(160), s[24] = px(30), s[25] = px(290), s[26] = px(90);
        // The empty command makes this an exit button, like index 6 of the start menu. It is the
        // only button here, so its id is b0.
        s += record(QStringLiteral("butt6.bmp"), QString(), QStringLiteral("0"), QString(),
                    QStringLiteral("Back to the start"));
        writeFile(menu(), QStringLiteral("CorvMn2.ini"), crlf(s + QStringList{QString()}));
    }
    QStringList args(const QString &out) const
    {
        // The output directory is a parameter so that the refusal tests can point it outside the
        // CD.
        return {QStringLiteral("--export-web"), out, QStringLiteral("--dir"), menu(), QStringLiteral("--cd-root"),
                root()};
    }
};

QString exe()
{
    // Gives an empty string when the variable is unset, so the test must be started with CV_EXE
    // set to the program.
    return qEnvironmentVariable("CV_EXE");
}

QStringList entriesOf(const QString &dir)
{
    // Hidden and System bring in dot files and dangling links, so leftovers of that sort are seen
    // too. The list comes sorted by name, which lets two listings be compared directly; a
    // directory that does not exist gives an empty list.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString js(const QString &s)
{
    // Quotes a string for use in a script by letting JSON do the escaping: the one-element array
    // ["b0"] loses its brackets and leaves "b0" with its quotes.
    return QString::fromUtf8(QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QPoint centreOf(Browser &b, const QString &id)
{
    // The box is measured in window coordinates, those the mouse functions are given here: a box
    // at 70 that is 120 wide gives 130. Call it once the entry animation is over, or the button
    // may have moved on before the click.
    const QJsonArray r = b.eval(QStringLiteral("(function(){var r=document.getElementById(%1)"
                                               ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()")
                                    .arg(js(id)))
                             .toArray();
    return QPoint(int(r.at(0).toDouble()), int(r.at(1).toDouble()));
}

QString textShown(Browser &b)
{
    // textContent leaves tags out, so a description whose markup had been parsed would come back
    // without its <b> and not match.
    return b.eval(QStringLiteral("document.getElementById('text').textContent")).toString();
}

} // namespace

// initTestCase exports one CD and starts one browser; the page tests then share both, each opening
// the page it needs first. The refusal tests build a Cd of their own, because they change it or
// make the export fail.
class TestWebExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pagesLookLikeRender_data();
    void pagesLookLikeRender();
    void hoverAndFocus();
    void linksByKind_data();
    void linksByKind();
    void clicks();
    void refusals_data();
    void refusals();
    void refusedWriteLeavesNothing();

private:
    // Declared before the browser, so it is destroyed after it and the pages outlive the process
    // showing them.
    Cd m_cd;
    // Null until initTestCase has found chromium; the page tests check it before they call
    // browser(), which dereferences it unchecked.
    std::unique_ptr<Browser> m_browser;
    bool m_exported = false;

    Browser &browser() { return *m_browser; }
    bool openPage(const QString &page);
};

void TestWebExport::initTestCase()
{
    const Run r = runProgram(m_cd.tmp.path(), exe(), m_cd.args(m_cd.out()));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
    m_exported = true;
    const QStringList written = entriesOf(m_cd.out());
    // Compared as sets, so order does not matter: two pages, style, script, two backgrounds and
    // seven button pictures, 13 files. The start menu is named index.html and CorvMn2.ini becomes
    // corvmn2.html in lower case.
    QCOMPARE(QSet<QString>(written.begin(), written.end()),
             (QSet<QString>{QStringLiteral("index.html"), QStringLiteral("corvmn2.html"), QStringLiteral("menu.css"),
                            QStringLiteral("menu.js"), QStringLiteral("back.png"), QStringLiteral("back2.png"),
                            QStringLiteral("butt0.png"), QStringLiteral("butt1.png"), QStringLiteral("butt2.png"),
                            QStringLiteral("butt3.png"), QStringLiteral("butt4.png"), QStringLiteral("butt5.png"),
                            QStringLiteral("butt6.png")}));
    // Nothing of the page comes from elsewhere.
    for (const QString &f : {QStringLiteral("index.html"), QStringLiteral("menu.css"), QStringLiteral("menu.js")}) {
        const QByteArray text = readAll(m_cd.out() + QLatin1Char('/') + f);
        // The start page is exempt because its web button rightly holds an example.org address.
        QVERIFY2(!text.contains("//example") || f == QLatin1String("index.html"), qPrintable(f));
        QVERIFY(!text.contains("<script src=\"http"));
    }
    // Comes after the checks of the written files, so those run even where there is no browser.
    if (Browser::executable().isEmpty())
        QSKIP("chromium is not on PATH (scripts/install-deps.sh installs it)");
    m_browser = std::make_unique<Browser>();
    QVERIFY2(browser().ok(), qPrintable(browser().problem()));
    // pagesLookLikeRender computes the menu's position from this size, and the clicks beside the
    // menu rely on the border it leaves. Change them together.
    QVERIFY2(browser().setViewport(QSize(500, 400)), qPrintable(browser().problem()));
}

bool TestWebExport::openPage(const QString &page)
{
    return browser().open(QUrl::fromLocalFile(m_cd.out() + QLatin1Char('/') + page));
}

void TestWebExport::pagesLookLikeRender_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("start") << "CorvMn.ini" << "index.html" << QStringLiteral("Sommer Caf\u00e9 <1>");
    QTest::newRow("sub-menu") << "CorvMn2.ini" << "corvmn2.html" << QStringLiteral("Second");
}

void TestWebExport::pagesLookLikeRender()
{
    QFETCH(QString, menu);
    QFETCH(QString, page);
    QFETCH(QString, title);
    if (!m_browser)
        QSKIP("no browser");
    const QString png = m_cd.tmp.filePath(menu + QStringLiteral(".png"));
    // The reference picture comes from the same program and menu directory, and goes beside the CD
    // so that the exported directory stays as it was.
    const Run r = runProgram(m_cd.tmp.path(), exe(),
                             {QStringLiteral("--render"), menu, png, QStringLiteral("--dir"), m_cd.menu()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Both pictures are brought to RGB32, where pixel() reports full opacity, so the comparison
    // below is of colours alone.
    const QImage want = QImage(png).convertToFormat(QImage::Format_RGB32);
    // A picture that failed to load would have no pixels, and the loops below would pass without
    // comparing any.
    QVERIFY(!want.isNull());

    QVERIFY2(openPage(page), qPrintable(browser().problem()));
    QCOMPARE(browser().eval(QStringLiteral("document.title")).toString(), title);
    // The entry animation plays first; the picture is compared once it is over.
    QVERIFY(browser().waitFor(QStringLiteral("!document.getElementById('menu').hasAttribute('data-animating')")));
    const QImage shot = browser().screenshot().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(500, 400));
    // Centred in the window as the player centres it on the screen.
    const QPoint at((500 - want.width()) / 2, (400 - want.height()) / 2);
    const QJsonArray box = browser()
                               .eval(QStringLiteral("(function(){var r=document.getElementById('text')"
                                                    ".getBoundingClientRect();return [r.x,r.y,r.width,r.height];})()"))
                               .toArray();
    // The box is in window coordinates; moving it back by the menu's offset puts it in those of
    // the rendered picture. With the start menu's offset of 50, window x 210 becomes 160.
    const QRect text = QRect(int(box.at(0).toDouble()), int(box.at(1).toDouble()), int(box.at(2).toDouble()),
                             int(box.at(3).toDouble()))
                           .translated(-at);
    // Without this, a text area of no size would exclude nothing, and the failure would look like
    // a difference in the picture.
    QVERIFY(!text.isEmpty());
    int differ = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            // The browser draws letters its own way, so they cannot be expected to match pixel for
            // pixel.
            if (text.contains(x, y))
                continue;
            if (shot.pixel(at.x() + x, at.y() + y) != want.pixel(x, y)) {
                // The old count is tested, so only the first mismatch sets the position while the
                // loop goes on to count the rest.
                if (differ++ == 0)
                    first = QPoint(x, y);
            }
        }
    }
    QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at %2,%3")
                                         .arg(differ)
                                         .arg(first.x())
                                         .arg(first.y())));
    // Around the menu the window is the page's own colour.
    QCOMPARE(shot.pixel(2, 2), qRgb(0, 0, 0));
}

void TestWebExport::hoverAndFocus()
{
    if (!m_browser)
        QSKIP("no browser");
    Browser &b = browser();
    QVERIFY(openPage(QStringLiteral("index.html")));
    // The animation must be seen running first; otherwise the key press below would prove nothing.
    QVERIFY(b.waitFor(QStringLiteral("document.getElementById('menu').hasAttribute('data-animating')"), 2000));
    // A key ends the entry animation with every button at its place.
    QVERIFY(b.key(QStringLiteral("Shift"), QStringLiteral("ShiftLeft"), 16));
    QVERIFY(b.waitFor(QStringLiteral("!document.getElementById('menu').hasAttribute('data-animating')"), 1000));
    QCOMPARE(b.eval(QStringLiteral("getComputedStyle(document.getElementById('b6')).visibility")).toString(),
             QStringLiteral("visible"));
    QCOMPARE(textShown(b), QStringLiteral("Point at a button"));

    // The description on hover, its markup as text.
    QVERIFY(b.mouseMove(centreOf(b, QStringLiteral("b0"))));
    QCOMPARE(textShown(b), kDesc0);
    // Counts elements, not text, so 0 means no tag was created. The default of -1 makes an answer
    // that is not a number fail instead of passing as 0.
    QCOMPARE(b.eval(QStringLiteral("document.getElementById('text').children.length")).toInt(-1), 0);
    QVERIFY(b.mouseMove(centreOf(b, QStringLiteral("b2"))));
    QCOMPARE(textShown(b), QStringLiteral("Mail"));
    // This point lies outside the menu, which starts at (50, 50). It also takes the mouse off the
    // buttons, so the Tab checks below see the effect of focus alone.
    QVERIFY(b.mouseMove(QPoint(5, 5)));
    QCOMPARE(textShown(b), QStringLiteral("Point at a button"));
    // The text in the menu's size and colour.
    QCOMPARE(b.eval(QStringLiteral("getComputedStyle(document.getElementById('text')).color")).toString(),
             QStringLiteral("rgb(255, 128, 0)"));
    QCOMPARE(b.eval(QStringLiteral("getComputedStyle(document.getElementById('text')).fontSize")).toString(),
             QStringLiteral("13.3333px"));

    // Tab steps through the buttons in order, each showing its text.
    QVERIFY(b.key(QStringLiteral("Tab"), QStringLiteral("Tab"), 9));
    QCOMPARE(b.eval(QStringLiteral("document.activeElement.id")).toString(), QStringLiteral("b0"));
    QCOMPARE(textShown(b), kDesc0);
    QVERIFY(b.key(QStringLiteral("Tab"), QStringLiteral("Tab"), 9));
    QCOMPARE(b.eval(QStringLiteral("document.activeElement.id")).toString(), QStringLiteral("b1"));
    QCOMPARE(textShown(b), QStringLiteral("Web"));
    QCOMPARE(b.eval(QStringLiteral("document.activeElement.getAttribute('aria-label')")).toString(),
             QStringLiteral("Web"));
}

void TestWebExport::linksByKind_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("target"); // a file below the CD root, or an address
    // "file:" is a mark of this table, not a finished address: linksByKind replaces it with the CD
    // root and encodes the rest.
    QTest::newRow("document on the CD") << "b0" << "A" << "file:docs/readme.txt";
    QTest::newRow("web address") << "b1" << "A" << "http://example.org/page?a=1&b=2";
    QTest::newRow("e-mail address") << "b2" << "A" << "mailto:someone@example.org";
    QTest::newRow("sub-menu") << "b3" << "A" << "file:web/corvmn2.html";
    QTest::newRow("program: no link, a note") << "b4" << "BUTTON" << "";
    QTest::newRow("name with a space and #") << "b5" << "A" << "file:docs/a b#c.txt";
    QTest::newRow("exit: the start menu") << "b6" << "A" << "file:web/index.html";
    QTest::newRow("a path out of the disc: no link") << "b7" << "BUTTON" << "";
    QTest::newRow("a Western name") << "b8" << "A" << QStringLiteral("file:docs/Caf\u00e9 Men\u00fc.txt");
    QTest::newRow("a folder") << "b9" << "A" << "file:docs/";
}

void TestWebExport::linksByKind()
{
    QFETCH(QString, id);
    QFETCH(QString, tag);
    QFETCH(QString, target);
    if (!m_browser)
        QSKIP("no browser");
    Browser &b = browser();
    QVERIFY(openPage(QStringLiteral("index.html")));
    // tagName is in upper case for HTML elements, hence "A" and "BUTTON" in the table.
    QCOMPARE(b.eval(QStringLiteral("document.getElementById(%1).tagName").arg(js(id))).toString(), tag);
    // The href property gives the address resolved against the page, not the text of the
    // attribute. A button element has none, so the fallback yields the empty target those rows
    // expect.
    const QString href = b.eval(QStringLiteral("document.getElementById(%1).href || ''").arg(js(id))).toString();
    QString want = target;
    // mid(5) cuts off the mark, and full encoding turns "a b#c.txt" into "a%20b%23c.txt", the form
    // in which the browser reports it.
    if (target.startsWith(QLatin1String("file:")))
        want = QUrl::fromLocalFile(m_cd.root() + QLatin1Char('/') + target.mid(5)).toString(QUrl::FullyEncoded);
    QCOMPARE(href, want);
    // A command without a link must leave the user an explanation, whatever its wording.
    if (tag == QLatin1String("BUTTON"))
        QVERIFY(!b.eval(QStringLiteral("document.getElementById(%1).getAttribute('data-note')").arg(js(id)))
                     .toString()
                     .isEmpty());
    // Decoding the address back to a path shows that the link reaches something on the disc, not
    // merely that two encodings agree.
    if (target.startsWith(QLatin1String("file:")))
        QVERIFY2(QFileInfo::exists(QUrl(href).toLocalFile()), qPrintable(href));
}

void TestWebExport::clicks()
{
    if (!m_browser)
        QSKIP("no browser");
    Browser &b = browser();
    // Builds the condition for having arrived at a page. The address alone is not enough: it can
    // change before the document is complete, when its buttons may not exist yet.
    const auto at = [&](const QString &page) {
        return QStringLiteral("location.href === %1 && document.readyState === 'complete'")
            .arg(js(QUrl::fromLocalFile(m_cd.out() + QLatin1Char('/') + page).toString(QUrl::FullyEncoded)));
    };
    QVERIFY(openPage(QStringLiteral("index.html")));
    // A click beside the menu ends its entry animation.
    QVERIFY(b.eval(QStringLiteral("document.getElementById('menu').hasAttribute('data-animating')")).toBool());
    // The menu starts at (50, 50), so this click hits no button and can only end the animation.
    QVERIFY(b.click(QPoint(3, 3)));
    QVERIFY(b.waitFor(QStringLiteral("!document.getElementById('menu').hasAttribute('data-animating')"), 1000));
    // data-top holds the button's final place, so equality shows that it was put there and not
    // left part of the way.
    QCOMPARE(b.eval(QStringLiteral("document.getElementById('b9').style.top")).toString(),
             b.eval(QStringLiteral("document.getElementById('b9').dataset.top")).toString());

    // A program is not started: the text area says so and offers the file.
    QVERIFY(b.click(centreOf(b, QStringLiteral("b4"))));
    QVERIFY(b.waitFor(QStringLiteral("document.querySelector('#text a')"), 2000));
    QVERIFY2(textShown(b).startsWith(QStringLiteral("A browser cannot start programs.")), qPrintable(textShown(b)));
    QCOMPARE(b.eval(QStringLiteral("document.querySelector('#text a').href")).toString(),
             QUrl::fromLocalFile(m_cd.root() + QStringLiteral("/tools/setup.exe")).toString());
    // The click must not have led away from the page.
    QVERIFY(b.waitFor(at(QStringLiteral("index.html"))));

    // A sub-menu shows its page, the browser's back returns.
    QVERIFY(b.click(centreOf(b, QStringLiteral("b3"))));
    QVERIFY(b.waitFor(at(QStringLiteral("corvmn2.html"))));
    QCOMPARE(b.eval(QStringLiteral("document.title")).toString(), QStringLiteral("Second"));
    // history.back() returns nothing; the comma gives eval a true value to report. The move itself
    // happens later, so it is waited for.
    QVERIFY(b.eval(QStringLiteral("history.back(), true")).toBool());
    QVERIFY(b.waitFor(at(QStringLiteral("index.html"))));

    // A document opens by its link, here with Enter on the focused button.
    QVERIFY(b.eval(QStringLiteral("document.getElementById('b0').focus(), true")).toBool());
    QVERIFY(b.key(QStringLiteral("Enter"), QStringLiteral("Enter"), 13));
    QVERIFY(b.waitFor(QStringLiteral("location.href === %1")
                          .arg(js(QUrl::fromLocalFile(m_cd.root() + QStringLiteral("/docs/readme.txt")).toString()))));
    QVERIFY(b.eval(QStringLiteral("document.body.textContent")).toString().contains(QLatin1String("read me")));

    // The exit button of a page the browser will not close shows the start menu.
    QVERIFY(openPage(QStringLiteral("corvmn2.html")));
    // A click during the animation ends it, and the button may still be moving, so its centre is
    // measured only afterwards.
    QVERIFY(b.waitFor(QStringLiteral("!document.getElementById('menu').hasAttribute('data-animating')")));
    QVERIFY(b.click(centreOf(b, QStringLiteral("b0"))));
    QVERIFY(b.waitFor(at(QStringLiteral("index.html"))));
}

void TestWebExport::refusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Exit code 2 stands for an OUT that cannot be used, 1 for menus that cannot be exported.
    QTest::newRow("not empty") << "full" << 2 << "is not empty";
    QTest::newRow("a file") << "file" << 2 << "is not a directory";
    QTest::newRow("a link to an empty directory") << "link" << 2 << "is a link";
    QTest::newRow("no parent") << "noparent" << 2 << "does not exist";
    QTest::newRow("a menu error") << "error" << 1 << "the menus have errors; no web pages are written";
}

void TestWebExport::refusals()
{
    QFETCH(QString, kind);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // A fresh CD for each row, since the setups add entries to it or delete a picture.
    Cd cd;
    QString out = cd.tmp.filePath(QStringLiteral("out"));
    if (kind == QLatin1String("full")) {
        QDir().mkpath(out);
        writeFile(out, QStringLiteral("keep.txt"), "mine");
    } else if (kind == QLatin1String("file")) {
        writeFile(cd.tmp.path(), QStringLiteral("out"), "mine");
    } else if (kind == QLatin1String("link")) {
        // The target is an empty directory, so being a link is the only ground for refusal.
        QDir().mkpath(cd.tmp.filePath(QStringLiteral("empty")));
        QVERIFY(QFile::link(cd.tmp.filePath(QStringLiteral("empty")), out));
    } else if (kind == QLatin1String("noparent")) {
        out = cd.tmp.filePath(QStringLiteral("none/out"));
    } else if (kind == QLatin1String("error")) {
        // The menu still names this picture, so its absence is the error.
        QFile::remove(cd.menu() + QStringLiteral("/butt3.bmp"));
    }
    // Taken after the setup and before the run, so that whatever the program adds or removes
    // beside the CD shows up.
    const QStringList before = entriesOf(cd.tmp.path());
    const QByteArray kept = kind == QLatin1String("file") ? readAll(out) : QByteArray();
    const Run r = runProgram(cd.tmp.path(), exe(), cd.args(out));
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(entriesOf(cd.tmp.path()), before);
    if (kind == QLatin1String("full"))
        QCOMPARE(entriesOf(out), QStringList{QStringLiteral("keep.txt")});
    if (kind == QLatin1String("file"))
        QCOMPARE(readAll(out), kept);
    // Nothing may have been written through the link either.
    if (kind == QLatin1String("link"))
        QVERIFY(entriesOf(cd.tmp.filePath(QStringLiteral("empty"))).isEmpty());
    // A complete list, so a stray output directory inside the CD would fail here.
    QCOMPARE(entriesOf(cd.root()),
             (QStringList{QStringLiteral("docs"), QStringLiteral("menu"), QStringLiteral("tools")}));
}

void TestWebExport::refusedWriteLeavesNothing()
{
    // The kernel refuses a write past 2000 bytes: the pages and pictures
    // are larger, so the pages stop half way and nothing may be left; an
    // empty OUT given stays as it was.
    Cd cd;
    // Both passes use the same path and CD: the first must leave no directory behind, and the
    // second then creates an empty one itself.
    for (const bool givenEmpty : {false, true}) {
        const QString out = cd.tmp.filePath(QStringLiteral("out"));
        if (givenEmpty)
            QVERIFY(QDir().mkpath(out));
        const QStringList before = entriesOf(cd.tmp.path());
        // The last argument is the limit on file size in bytes.
        const Run r = runProgram(cd.tmp.path(), exe(), cd.args(out), 2000);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QLatin1String("no web pages are written")), qPrintable(r.err));
        QCOMPARE(entriesOf(cd.tmp.path()), before);
        // An OUT that the program created must be gone again, while one it was given must still be
        // there.
        QCOMPARE(QFileInfo(out).isDir(), givenEmpty);
        if (givenEmpty)
            QVERIFY(entriesOf(out).isEmpty());
    }
}

// Runs with a QCoreApplication and so needs no display; QImage works without one.
QTEST_GUILESS_MAIN(TestWebExport)
#include "tst_webexport.moc"
