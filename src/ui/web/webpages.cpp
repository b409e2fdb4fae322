/*
 * Turns the start menu and the sub-menus its buttons lead to into a set of static files held in
 * memory, which is then written to a directory or added to a CD plan. SiteBuilder works off a
 * queue: build() enters the start menu, addPage() composes the HTML of one menu, and buttonHtml()
 * enters further menus through pageFor(). Pages, pictures, style sheet and script lie side by side
 * in one folder, so they draw their names from one shared set. A menu that fails ends the build
 * with WebSite::error set, so a caller has to look at error before it uses files.
 */
#include "webpages.h"

#include "ui/canvas/headlessmenu.h"
#include "core/animation.h"
#include "core/command.h"
#include "core/shown.h"
#include "model/cdimage.h"
#include "model/commandtarget.h"
#include "platform/desktop.h"
#include "model/menufile/menufile.h"
#include "ui/play/playwindow.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSet>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <unistd.h>

namespace cv {

namespace {

// These three names are reserved before any menu or bitmap is given one.
const QString &kStartPage = kWebStartPage;
const QString kStyleSheet = QStringLiteral("menu.css");
const QString kScript = QStringLiteral("menu.js");

// Text for HTML: content or a quoted attribute value alike.
QString esc(const QString &s)
{
    // One pass over the input: the ampersand that begins a written entity is not looked at again,
    // so nothing is escaped twice.
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

// A menu's text with its line breaks as the page keeps them (pre-wrap).
QString lines(const QString &s)
{
    QString t = s;
    // The pair goes first. With the single carriage return replaced first, each CR LF would end as
    // two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// A file name of the pages made from a name of the program directory:
// letters, digits, "-" and "_" kept (lower case), the rest "_", unique
// among those taken.
QString uniqueName(const QString &base, const QString &ext, QSet<QString> &taken)
{
    // Each character gives exactly one, so "Menü 1" becomes "men__1". The result is plain ASCII
    // and needs no encoding in a link.
    QString b;
    for (const QChar c : base.toLower())
        b += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') || c == QLatin1Char('_')
                 ? c
                 : QLatin1Char('_');
    // Only an empty base gets here, since a name of nothing but odd characters still gives
    // underscores.
    if (b.isEmpty())
        b = QStringLiteral("menu");
    // The first comer keeps the plain name and the next ones count from 2: info.html, info-2.html,
    // info-3.html. The comparison is exact, which is enough because the base is lower case here
    // and the callers pass lower-case extensions.
    QString name = b + ext;
    for (int n = 2; taken.contains(name); ++n)
        name = QStringLiteral("%1-%2%3").arg(b).arg(n).arg(ext);
    taken.insert(name);
    return name;
}

// A relative link from the program directory to target, every part
// percent-encoded; empty when target lies outside the disc's tree.
QString linkTo(const QString &target, const QString &programDir, const QString &root, bool dir)
{
    // The slash added to the root in the test below keeps a neighbour out: with the root /cd,
    // /cd2/x does not count as inside.
    const QString t = QDir::cleanPath(target), r = QDir::cleanPath(root);
    if (t != r && !t.startsWith(r + QLatin1Char('/')))
        return {};
    // The program directory itself must not come out as an empty link, because the caller reads an
    // empty one as "not on the disc".
    QString rel = QDir(programDir).relativeFilePath(t);
    if (rel.isEmpty())
        rel = QStringLiteral(".");
    QStringList parts;
    // Encoded part by part so that the slashes stay separators: "../Read Me/a#b.txt" becomes
    // "../Read%20Me/a%23b.txt".
    for (const QString &p : rel.split(QLatin1Char('/'))) {
        if (p == QLatin1String("..") || p == QLatin1String("."))
            parts << p;
        else
            parts << QString::fromLatin1(QUrl::toPercentEncoding(p));
    }
    QString link = parts.join(QLatin1Char('/'));
    // A folder's link ends in a slash, so the program directory itself is linked as "./".
    if (dir && !link.endsWith(QLatin1Char('/')))
        link += QLatin1Char('/');
    return link;
}

// Whether a path as written climbs above the folder it starts from ("..\\x"):
// the resolution stops at that folder, a browser would not.
bool climbsOut(const std::string &rest)
{
    // The depth below the starting folder after each part. "a\..\b" goes 1, 0, 1 and stays inside;
    // "a\..\..\b" goes 1, 0, -1 and climbs out, even though it comes down again afterwards.
    int depth = 0;
    std::size_t from = 0;
    // Runs one step past the last character, so that the end of the string closes the last part as
    // a separator would.
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && rest[i] != '\\' && rest[i] != '/')
            continue;
        const std::string part = rest.substr(from, i - from);
        from = i + 1;
        if (part == "..") {
            if (--depth < 0)
                return true;
        } else if (!part.empty() && part != ".") {
            // Empty parts (a doubled or leading separator) and "." leave the depth as it is;
            // counting them would hide a later climb.
            ++depth;
        }
    }
    return false;
}

// The PNG bytes of a picture, or an empty array when it cannot be encoded; the callers take empty
// as failure.
QByteArray pngOf(const QPixmap &pm)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "png");
    if (!w.write(pm.toImage()))
        return {};
    return bytes;
}

// The entry animation's frames in pixels of the menu window, as the test
// run shows them: [[button, x, y, ...], ...].
QString framesJson(const core::ShownMenu &shown)
{
    // Each frame is a flat list of triples: button 0 at 10,20 and button 2 at 30,40 give
    // [0,10,20,2,30,40]. A frame without moves is still written as [], because it takes up its
    // step of time in the script. A menu without frames gives an empty list, and the script then
    // leaves the buttons where the page puts them.
    const int tw = core::usableTwipp(shown.entry.twipp);
    QString out = QStringLiteral("{\"stepMs\":%1,\"frames\":[").arg(PlayWindow::kStepMs);
    core::EntryAnimation anim(shown.entry);
    core::AnimFrame f;
    bool first = true;
    while (anim.next(f)) {
        out += first ? QLatin1String("[") : QLatin1String(",[");
        first = false;
        bool firstMove = true;
        for (const core::AnimMove &m : f) {
            if (!firstMove)
                out += QLatin1Char(',');
            firstMove = false;
            out += QStringLiteral("%1,%2,%3").arg(m.button).arg(core::pixelsOf(m.pos.x, tw)).arg(
                core::pixelsOf(m.pos.y, tw));
        }
        out += QLatin1Char(']');
    }
    out += QLatin1String("]}");
    return out;
}

// An inline style that relies on the style sheet making the element's class absolutely positioned.
// The entry animation moves buttons by overwriting left and top of this same style.
QString box(const core::Edges &e)
{
    return QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px").arg(e.L).arg(e.T).arg(e.width()).arg(e.height());
}

// Holds the state of a single build. build() is for one call per object: a second one would find
// the start menu already in m_pages and queue nothing.
class SiteBuilder {
public:
    // An empty cdRoot is kept as it is for resolving commands, while m_root falls back to the
    // program directory. m_root is initialised from m_dir, so m_dir has to stay declared before
    // it.
    SiteBuilder(Desktop &desk, const QString &cdRoot)
        : m_desk(desk), m_dir(desk.programDir()), m_cdRoot(cdRoot), m_root(cdRoot.isEmpty() ? m_dir : cdRoot)
    {
        // Reserved first, so that a sub-menu whose file is called "index" gets index-2.html and
        // cannot overwrite the start page.
        m_taken << kStartPage << kStyleSheet << kScript;
    }

    WebSite build();

private:
    QString pageFor(const QString &menuFile);
    QString pictureFor(const QString &path, const QPixmap &pm);
    bool addPage(const QString &menuFile, const QString &page);
    QString buttonHtml(int i, const ButtonRecord &b, const core::ShownButton &sb, const QString &picture);

    Desktop &m_desk;
    // The program directory, where links start; the CD's root as the caller gave it, possibly
    // empty; and the folder that no link may leave.
    QString m_dir, m_cdRoot, m_root;
    WebSite m_site;
    // The file names given out so far, pages and pictures together.
    QSet<QString> m_taken;
    QMap<QString, QString> m_pages;    // menu file, lower case -> page
    QMap<QString, QString> m_pictures; // bitmap path -> PNG
    // Menus that have a page name but no page yet.
    std::deque<std::pair<QString, QString>> m_todo; // menu file, page
};

// Gives a menu its page name before the page exists, and queues the menu the first time it is
// asked for. Menus that lead to each other in a circle therefore end: when B links back to A, A is
// found in m_pages and is not queued again.
QString SiteBuilder::pageFor(const QString &menuFile)
{
    const QString key = menuFile.toLower();
    if (auto it = m_pages.constFind(key); it != m_pages.constEnd())
        return *it;
    // The start menu takes its name directly; uniqueName would find it reserved and add a number.
    const QString page = key == kStartMenu.toLower() ? kStartPage
                                                     : uniqueName(QFileInfo(menuFile).completeBaseName(),
                                                                  QStringLiteral(".html"), m_taken);
    m_pages.insert(key, page);
    m_todo.emplace_back(menuFile, page);
    return page;
}

// The path alone decides: a second call with the same path returns the first PNG's name without
// looking at pm. Buttons that share a bitmap thus share one file.
QString SiteBuilder::pictureFor(const QString &path, const QPixmap &pm)
{
    if (auto it = m_pictures.constFind(path); it != m_pictures.constEnd())
        return *it;
    // Encoded before a name is taken, so a failure uses up no name and leaves no entry behind.
    const QByteArray png = pngOf(pm);
    if (png.isEmpty())
        return {};
    const QString name = uniqueName(QFileInfo(path).completeBaseName(), QStringLiteral(".png"), m_taken);
    m_site.files.insert(name, png);
    m_pictures.insert(path, name);
    return name;
}

// Sorts the button's command into a link (href), a link that the script offers in a note (file),
// or a note alone, and writes the element to match. data-kind and data-note steer the script's
// click handler. For a sub-menu it also queues that menu, through pageFor().
QString SiteBuilder::buttonHtml(int i, const ButtonRecord &b, const core::ShownButton &sb, const QString &picture)
{
    using K = CommandTarget::Kind;
    const CommandTarget t = resolveCommand(b.ButtCmd, m_dir, m_cdRoot);
    QString href, kind, note, file;
    switch (t.kind) {
    case K::Exit:
        // A real link as well, so that without the script the button still leads to the start
        // menu; with it, the click is caught and the page closed where the browser allows.
        href = kStartPage;
        kind = QStringLiteral("exit");
        break;
    case K::Address: {
        // Strict parsing does not repair a malformed address: it counts as invalid and ends in the
        // note below.
        const QUrl url(b.ButtCmd.trimmed(), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // Only these four schemes become links. An address with any other one gets the note.
        if (url.isValid()
            && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")
                || scheme == QLatin1String("mailto"))) {
            // The encoded form is pure ASCII, so reading it as Latin-1 loses nothing.
            href = QString::fromLatin1(url.toEncoded());
            kind = scheme == QLatin1String("mailto") ? QStringLiteral("mail") : QStringLiteral("address");
        } else {
            kind = QStringLiteral("none");
            note = QStringLiteral("This button opens the address %1, which a browser cannot open.").arg(b.ButtCmd);
        }
        break;
    }
    case K::SubMenu:
        if (t.found) {
            // Only the name is needed here; the page itself is made when build() reaches it in the
            // queue.
            href = pageFor(QFileInfo(t.path).fileName());
            kind = QStringLiteral("menu");
        } else {
            kind = QStringLiteral("none");
            note = QStringLiteral("The menu %1 cannot be shown.").arg(b.ButtCmd);
        }
        break;
    default: {
        // A path that climbs out gets no link even if resolving it found a file. It then ends in
        // the same note as a target outside m_root, because both leave the link empty.
        const bool out = t.kind == K::FixedPath || climbsOut(core::commandForm(encode1252(b.ButtCmd).toStdString()).rest);
        const QString link = out ? QString() : linkTo(t.path, m_dir, m_root, t.isDir);
        const QString name = QFileInfo(t.path).fileName();
        if (link.isEmpty()) {
            kind = QStringLiteral("none");
            note = QStringLiteral("This button opens %1, which is not on the disc.").arg(b.ButtCmd);
        } else if (t.program) {
            // The link goes into file and href stays empty, so the element becomes a button, not a
            // link. On a click the script shows the note and appends the file's link after its
            // colon.
            kind = QStringLiteral("program");
            file = link;
            note = QStringLiteral("A browser cannot start programs. On Windows this button starts %1; "
                                  "here is the file:")
                       .arg(name);
        } else {
            href = link;
            kind = t.isDir ? QStringLiteral("folder") : QStringLiteral("file");
        }
    }
    }
    const QString desc = lines(b.ButtDesc);
    // The first line of the description names the button for screen readers, as its image has an
    // empty alt text. Without one it is numbered from 1: index 2 becomes "Button 3".
    QString label = desc.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (label.isEmpty())
        label = QStringLiteral("Button %1").arg(i + 1);
    // The four strings go in with one arg call, which fills all markers at once. In separate calls
    // a "%5" typed in a description would be taken for the next marker.
    QString attrs = QStringLiteral(" id=\"b%1\" class=\"b\" style=\"%2\" data-kind=\"%3\" data-desc=\"%4\" "
                                   "aria-label=\"%5\"")
                        .arg(i)
                        .arg(box(sb.rect), kind, esc(desc), esc(label));
    // The script looks at this mark for mail links only, since following one leaves the menu page
    // open.
    if (sb.endsMenu)
        attrs += QStringLiteral(" data-ends=\"1\"");
    if (!note.isEmpty())
        attrs += QStringLiteral(" data-note=\"%1\"").arg(esc(note));
    if (!file.isEmpty())
        attrs += QStringLiteral(" data-file=\"%1\" data-file-name=\"%2\"")
                     .arg(esc(file), esc(QFileInfo(t.path).fileName()));
    // A button without a picture stays an empty element that can still be clicked, as its size
    // comes from the style. With one, the picture is drawn at the size of the button's rectangle.
    const QString img = picture.isEmpty() ? QString()
                                          : QStringLiteral("<img src=\"%1\" alt=\"\" width=\"%2\" height=\"%3\">")
                                                .arg(esc(picture))
                                                .arg(sb.rect.width())
                                                .arg(sb.rect.height());
    // Whether there is an href decides between link and button, so each kind above must set it or
    // leave it empty on purpose.
    if (!href.isEmpty())
        return QStringLiteral("<a%1 href=\"%2\">%3</a>\n").arg(attrs, esc(href), img);
    return QStringLiteral("<button type=\"button\"%1>%2</button>\n").arg(attrs, img);
}

// Makes the page of one menu and the pictures it uses. On failure it sets m_site.error and returns
// false; files of menus done earlier stay in m_site.
bool SiteBuilder::addPage(const QString &menuFile, const QString &page)
{
    HeadlessMenu hm(m_desk, menuFile);
    if (!hm.ok()) {
        m_site.error = QStringLiteral("the menu %1 cannot be drawn").arg(menuFile);
        return false;
    }
    const Menu &m = hm.ed.menu;
    const core::ShownMenu shown = hm.canvas.shownNow();
    // The resolved path serves as the key, so menus with the same background share one PNG; the
    // pixels are those the canvas holds.
    const QString background
        = pictureFor(hm.desk.pathOf(hm.desk.lookup(m.background)), hm.canvas.Image1->picture);
    if (background.isEmpty()) {
        m_site.error = QStringLiteral("the background of %1 cannot be written as PNG").arg(menuFile);
        return false;
    }
    static const char *const kPlace[] = {"centre", "top-left", "top-right", "bottom-left", "bottom-right"};
    // Index into kPlace, whose words are also class names in the style sheet. A value outside 0 to
    // 4 is shown centred: 4 gives bottom-right, 5 gives centre.
    const int pos = m.position >= 0 && m.position <= 4 ? m.position : 0;

    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                           "<meta name=\"viewport\" content=\"width=device-width\">\n"
                           "<meta name=\"generator\" content=\"cvmenued\">\n");
    html += QStringLiteral("<title>%1</title>\n").arg(esc(m.caption));
    html += QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">\n</head>\n<body>\n").arg(kStyleSheet);
    // data-start tells the script where to go when the browser refuses to close the page.
    html += QStringLiteral("<main id=\"menu\" class=\"menu %1\" style=\"width:%2px;height:%3px\" "
                           "data-start=\"%4\" aria-label=\"%5\">\n")
                .arg(QLatin1String(kPlace[pos]))
                .arg(shown.window.width)
                .arg(shown.window.height)
                .arg(kStartPage, esc(m.caption));
    html += QStringLiteral("<img class=\"bg\" src=\"%1\" alt=\"\" width=\"%2\" height=\"%3\">\n")
                .arg(esc(background))
                .arg(shown.window.width)
                .arg(shown.window.height);
    if (shown.hasText()) {
        const QString style = QStringLiteral("%1;font-size:%2pt;color:rgb(%3,%4,%5)%6%7%8")
                                  .arg(box(shown.text))
                                  .arg(shown.fontPoints)
                                  .arg(shown.color.r)
                                  .arg(shown.color.g)
                                  .arg(shown.color.b)
                                  .arg(shown.bold ? QLatin1String(";font-weight:bold") : QLatin1String(""))
                                  .arg(shown.italic ? QLatin1String(";font-style:italic") : QLatin1String(""))
                                  .arg(shown.underline ? QLatin1String(";text-decoration:underline")
                                                       : QLatin1String(""));
        // The default text is written twice: as the content, and as data-default, from which the
        // script restores it when the pointer or the focus leaves a button.
        html += QStringLiteral("<div id=\"text\" class=\"text\" style=\"%1\" aria-live=\"polite\" "
                               "data-default=\"%2\">%2</div>\n")
                    .arg(style, esc(lines(m.DefTextStr)));
    }
    // The shown buttons, the menu's records and the canvas's pictures run in parallel by index. No
    // button may be left out or moved, because the script finds the button of an animation step by
    // its place among the page's "b" elements.
    for (int i = 0; i < int(shown.buttons.size()); ++i) {
        const ButtonRecord &b = m.buttons[size_t(i)];
        const QPixmap &pm = hm.canvas.LButton[i]->picture;
        QString picture;
        // Unlike the background, a button may lack a picture. Only one that is there and cannot be
        // encoded is an error.
        if (!pm.isNull()) {
            picture = pictureFor(hm.desk.pathOf(hm.desk.lookup(b.ButtImage)), pm);
            if (picture.isEmpty()) {
                m_site.error = QStringLiteral("the bitmap %1 cannot be written as PNG").arg(b.ButtImage);
                return false;
            }
        }
        html += buttonHtml(i, b, shown.buttons[size_t(i)], picture);
    }
    // These two have the class "c", so they do not shift the count by which the animation finds
    // its buttons.
    if (shown.hasControl()) {
        html += QStringLiteral("<button type=\"button\" class=\"c\" data-kind=\"minimise\" style=\"%1\" "
                               "aria-label=\"Minimise\"></button>\n")
                    .arg(box(shown.minimise));
        html += QStringLiteral("<button type=\"button\" class=\"c\" data-kind=\"exit\" style=\"%1\" "
                               "aria-label=\"Exit\"></button>\n")
                    .arg(box(shown.close));
    }
    html += QStringLiteral("</main>\n");
    QString frames = framesJson(shown);
    // A closing tag inside a script element would end it early. JSON reads "<\/" as the same two
    // characters.
    frames.replace(QLatin1String("</"), QLatin1String("<\\/"));
    html += QStringLiteral("<script type=\"application/json\" id=\"entry\">%1</script>\n").arg(frames);
    // The script comes last because it looks up the menu, the text and the frames as soon as it
    // runs.
    html += QStringLiteral("<script src=\"%1\"></script>\n</body>\n</html>\n").arg(kScript);
    m_site.files.insert(page, html.toUtf8());
    return true;
}

// The position classes work through auto margins, which take up the free space of the flex body:
// top-left has them on the right and below, so the menu is pushed into that corner. The background
// comes first in the page, so the equally positioned buttons and text lie over it. The sequence )"
// ends this literal and must not occur in the sheet.
const char kCss[] = R"(html, body { margin: 0; padding: 0; background: #000; }
body { display: flex; min-height: 100vh; }
.menu { position: relative; overflow: hidden; flex: none; margin: auto; }
.menu.top-left { margin: 0 auto auto 0; }
.menu.top-right { margin: 0 0 auto auto; }
.menu.bottom-left { margin: auto auto 0 0; }
.menu.bottom-right { margin: auto 0 0 auto; }
.menu img { display: block; border: 0; }
.bg { position: absolute; left: 0; top: 0; }
.b, .c { position: absolute; display: block; margin: 0; padding: 0; border: 0; background: none;
  font: inherit; color: inherit; cursor: pointer; }
.text { position: absolute; overflow: hidden; margin: 0; padding: 0; white-space: pre-wrap;
  overflow-wrap: break-word; line-height: normal;
  font-family: Arial, "Liberation Sans", Arimo, Helvetica, sans-serif; }
.text a { color: inherit; }
)";

// The animation goes by the clock, not by counting calls: with a step of 50 ms, 120 ms after the
// start 3 frames are due, and those missed are applied in the same call. Buttons stay hidden until
// their first move; finish() puts back the saved places, so a click or key can end it at any
// moment. On a click, exit is tested before the note. closeMenu() waits 200 ms to see whether the
// window really closed before it goes to the start menu.
const char kJs[] = R"((function () {
  'use strict';
  var menu = document.getElementById('menu');
  if (!menu) return;
  var text = document.getElementById('text');
  var deflt = text ? text.getAttribute('data-default') : '';
  var buttons = menu.querySelectorAll('.b');

  function show(t) {
    if (text) text.textContent = t;
  }
  // A note of the page, and the file it offers.
  function note(b) {
    if (!text) return;
    text.textContent = b.getAttribute('data-note') || '';
    var file = b.getAttribute('data-file');
    if (file) {
      text.appendChild(document.createTextNode(' '));
      var a = document.createElement('a');
      a.href = file;
      a.textContent = b.getAttribute('data-file-name') || file;
      text.appendChild(a);
    }
  }
  // Closes the page where the browser allows it, otherwise shows the start menu.
  function closeMenu() {
    window.close();
    setTimeout(function () {
      if (!window.closed) location.href = menu.getAttribute('data-start');
    }, 200);
  }

  // The entry animation: the frames as the core made them, one every stepMs.
  var entry = null;
  try { entry = JSON.parse(document.getElementById('entry').textContent); } catch (e) { entry = null; }
  var playing = false;
  function finish() {
    if (!playing) return;
    playing = false;
    buttons.forEach(function (b) {
      b.style.left = b.dataset.left; b.style.top = b.dataset.top; b.style.visibility = '';
    });
    menu.removeAttribute('data-animating');
  }
  if (entry && entry.frames && entry.frames.length > 0) {
    playing = true;
    menu.setAttribute('data-animating', '1');
    buttons.forEach(function (b) {
      b.dataset.left = b.style.left; b.dataset.top = b.style.top; b.style.visibility = 'hidden';
    });
    var start = performance.now(), shown = 0;
    var tick = function (now) {
      if (!playing) return;
      var due = Math.floor((now - start) / entry.stepMs) + 1;
      while (shown < due && shown < entry.frames.length) {
        var f = entry.frames[shown++];
        for (var k = 0; k + 2 < f.length; k += 3) {
          var b = buttons[f[k]];
          if (!b) continue;
          b.style.left = f[k + 1] + 'px'; b.style.top = f[k + 2] + 'px'; b.style.visibility = '';
        }
      }
      if (shown >= entry.frames.length) finish(); else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    // Any click or key ends it, with every button at its place.
    window.addEventListener('mousedown', finish, true);
    window.addEventListener('keydown', finish, true);
  }

  buttons.forEach(function (b) {
    var enter = function () { show(b.getAttribute('data-desc')); };
    var leave = function () { show(deflt); };
    b.addEventListener('mouseenter', enter);
    b.addEventListener('focus', enter);
    b.addEventListener('mouseleave', leave);
    b.addEventListener('blur', leave);
    b.addEventListener('click', function (e) {
      var kind = b.getAttribute('data-kind');
      if (kind === 'exit') {
        e.preventDefault();
        closeMenu();
      } else if (b.hasAttribute('data-note')) {
        e.preventDefault();
        note(b);
      } else if (kind === 'mail' && b.hasAttribute('data-ends')) {
        setTimeout(closeMenu, 0);
      }
    });
  });
  menu.querySelectorAll('.c').forEach(function (c) {
    if (c.getAttribute('data-kind') === 'exit') c.addEventListener('click', closeMenu);
  });
})();
)";

// Runs until the queue is empty; addPage() adds to it meanwhile. On a failure the site is returned
// at once, with error set and without style sheet and script.
WebSite SiteBuilder::build()
{
    pageFor(kStartMenu);
    while (!m_todo.empty()) {
        // Copied, not referenced: the entry is removed before addPage() uses the names.
        const auto [file, page] = m_todo.front();
        m_todo.pop_front();
        if (!addPage(file, page))
            return m_site;
    }
    m_site.files.insert(kStyleSheet, QByteArray(kCss));
    m_site.files.insert(kScript, QByteArray(kJs));
    return m_site;
}

} // namespace

WebSite makeWebSite(Desktop &desk, const QString &cdRoot)
{
    return SiteBuilder(desk, cdRoot).build();
}

// The link test stands first because exists() follows links, so one that points nowhere would pass
// for a free name.
QString webTargetProblem(const QString &out)
{
    const QFileInfo fi(out);
    const QString shown = QDir::toNativeSeparators(out);
    if (fi.isSymLink())
        return QStringLiteral("%1 is a link; the web pages go into a new or empty directory").arg(shown);
    if (!fi.exists()) {
        // The parent has to be there already, since writeWebSite() makes its temporary directory
        // in it and creates no parents.
        if (!fi.absoluteDir().exists())
            return QStringLiteral("the directory %1 that would hold %2 does not exist")
                .arg(QDir::toNativeSeparators(fi.absolutePath()), shown);
        return {};
    }
    if (!fi.isDir())
        return QStringLiteral("%1 is not a directory; the web pages go into a new or empty directory").arg(shown);
    // Hidden and system entries count too, so a directory holding just a dot file is not empty.
    if (!QDir(out).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return QStringLiteral("%1 is not empty; the web pages go into a new or empty directory").arg(shown);
    return {};
}

// The temporary directory is made beside out, so that both lie in the same parent and the final
// rename needs no copying. That rename replaces an absent or empty directory and fails on one with
// content, which is then left as it was.
QString writeWebSite(const WebSite &site, const QString &out)
{
    const QFileInfo fi(out);
    const QString parent = fi.absolutePath();
    // For /home/x/site this gives /home/x/.site.XXXXXX. mkdtemp writes the name it chose over the
    // six X, so templ afterwards holds the real path, which the rename uses as well.
    QByteArray templ = QFile::encodeName(parent + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    if (!::mkdtemp(templ.data()))
        return QStringLiteral("cannot make a directory in %1: %2")
            .arg(QDir::toNativeSeparators(parent), QString::fromLocal8Bit(std::strerror(errno)));
    const QString tmp = QFile::decodeName(templ);
    QString error;
    for (auto it = site.files.constBegin(); it != site.files.constEnd() && error.isEmpty(); ++it) {
        QFile f(tmp + QLatin1Char('/') + it.key());
        // The order matters: flush() hands QFile's buffer to the system, and only then can fsync()
        // bring it to the disk. A short write counts as a failure.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(*it) != it->size() || !f.flush()) {
            // The message names the place the user asked for, not the temporary directory, which
            // is about to be removed.
            error = QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(out + QLatin1Char('/') + it.key()),
                                                            f.errorString());
        } else if (::fsync(f.handle()) != 0) {
            error = QStringLiteral("cannot write %1: %2")
                        .arg(QDir::toNativeSeparators(out + QLatin1Char('/') + it.key()),
                             QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    // The pages readable as any file of the disc is.
    if (error.isEmpty())
        QFile::setPermissions(tmp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                       | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // An empty directory out is replaced by the new one in one step.
    if (error.isEmpty() && ::rename(templ.constData(), QFile::encodeName(fi.absoluteFilePath()).constData()) != 0)
        error = QStringLiteral("cannot put the pages in place as %1: %2")
                    .arg(QDir::toNativeSeparators(out), QString::fromLocal8Bit(std::strerror(errno)));
    // Reached with an error from any step after mkdtemp, a failed rename included, so no temporary
    // directory is meant to stay behind.
    if (!error.isEmpty())
        QDir(tmp).removeRecursively();
    return error;
}

// Collects the new entries apart and appends them to the plan only at the end, so a refusal leaves
// plan->entries untouched.
bool addWebVersion(CdImagePlan *plan, Desktop &desk)
{
    const QString progOnCd = QDir(plan->cdRoot).relativeFilePath(plan->programDir);
    // With the root /tmp/cd and the program in /tmp/cd/menu the prefix is "menu/"; when both are
    // the same directory it is empty.
    const QString prefix = progOnCd == QLatin1String(".") || progOnCd.isEmpty() ? QString() : progOnCd + QLatin1Char('/');
    // makeWebSite() expects an empty root when the program directory is the root.
    const WebSite site = makeWebSite(desk, plan->cdRoot == plan->programDir ? QString() : plan->cdRoot);
    if (!site.error.isEmpty()) {
        plan->errors << QStringLiteral("the web version: %1").arg(site.error);
        return false;
    }
    // Compared in lower case, so an existing Index.HTML clashes with index.html.
    QSet<QString> taken;
    for (const CdEntry &e : std::as_const(plan->entries))
        taken.insert(e.image.toLower());
    QList<CdEntry> added;
    for (auto it = site.files.constBegin(); it != site.files.constEnd(); ++it) {
        const QString image = prefix + it.key();
        if (taken.contains(image.toLower())) {
            // The loop goes on after a clash, so that the plan lists all of them at once.
            plan->errors << QStringLiteral("the program directory already holds %1, a name of the web version of the "
                                           "menus; rename it, or make the CD without the web version")
                                .arg(QDir::toNativeSeparators(image));
            continue;
        }
        CdEntry e;
        e.image = image;
        e.made = *it;
        added << e;
    }
    // With an empty prefix the start page already lies at the root. An index.html the root has of
    // its own is kept, and no page leading to the menus is made.
    if (!prefix.isEmpty() && !taken.contains(kStartPage)) {
        // The root leads to the start menu's page in the program directory.
        QString link;
        // Encoded part by part, as in linkTo(): "my menus/index.html" becomes
        // "my%20menus/index.html".
        for (const QString &part : (prefix + kStartPage).split(QLatin1Char('/')))
            link += (link.isEmpty() ? QString() : QStringLiteral("/")) + QString::fromLatin1(QUrl::toPercentEncoding(part));
        const QString caption = esc(startMenuCaption(plan->programDir));
        CdEntry e;
        e.image = kStartPage;
        // The link in the body serves a browser that does not follow the refresh. Without a
        // caption it reads "The menu", as a link without text could not be seen.
        e.made = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                                "<title>%1</title>\n<meta http-equiv=\"refresh\" content=\"0; url=%2\">\n</head>\n"
                                "<body>\n<p><a href=\"%2\">%3</a></p>\n</body>\n</html>\n")
                     .arg(caption, esc(link), caption.isEmpty() ? QStringLiteral("The menu") : caption)
                     .toUtf8();
        added << e;
    }
    // Errors that were in the plan before this call count as well: with any of them present
    // nothing is added.
    if (!plan->errors.isEmpty())
        return false;
    plan->entries << added;
    return true;
}

} // namespace cv
