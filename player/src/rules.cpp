/*
 * Translates between the shared core's menu rules and the player: Win32 sizes go in, twips come
 * back as pixels, and Windows-1252 texts come back as UTF-8. The functions keep nothing between
 * calls; only an EntrySteps object carries state, the running entry animation. resolveTarget tells
 * the form of a command first, and only one that is neither exit, sub-menu nor address gets a
 * Windows path built.
 */
#include "rules.h"

#include "wintext.h"

#include "core/animation.h"
#include "core/command.h"
#include "core/layout.h"
#include "core/refusal.h"

#include <algorithm>

namespace corvplay {

using namespace cv::core;

int toPixels(int twips)
{
    return pixelsOf(twips, kTwipp);
}

ShownMenu shownMenu(const Menu &m, SIZE background, const std::vector<SIZE> &buttons, SIZE screen)
{
    std::vector<Size> sizes;
    for (const SIZE &s : buttons)
        sizes.push_back(sizeOf(s));
    return showMenu(m, sizeOf(background), sizes, sizeOf(screen), kTwipp);
}

struct EntrySteps::Impl {
    explicit Impl(const AnimInput &in) : anim(in) {}
    EntryAnimation anim;
};

EntrySteps::EntrySteps(const AnimInput &in) : d(std::make_unique<Impl>(in)) {}

// Defined here because the unique_ptr can only delete Impl where its type is complete.
EntrySteps::~EntrySteps() = default;

bool EntrySteps::next(std::vector<Move> &moves)
{
    AnimFrame f;
    if (!d->anim.next(f))
        return false;
    // Cleared only once a step exists, so when the animation is over the caller's moves stay as
    // they were.
    moves.clear();
    for (const AnimMove &mv : f)
        moves.push_back(Move{mv.button, POINT{toPixels(mv.pos.x), toPixels(mv.pos.y)}});
    return true;
}

std::string menuRefusal(const std::string &disk, int line, const std::string &words)
{
    return "The menu \"" + disk + "\" cannot be shown: line " + std::to_string(line) + ": " + words;
}

std::string damagedMenu(const std::string &disk, const std::string &bytes, const ReadResult &r,
                        const NumberFormat &fmt)
{
    const ReadStop stop = readStop(bytes, r, kTwipp, fmt);
    return menuRefusal(disk, stop.line, utf8Of1252(stop.words));
}

namespace {
// "D:\" gives 'D'; a share such as "\\server\cd" has no colon in second place and gives 0, which
// the callers take as no drive.
char driveOf(const std::string &cdRoot)
{
    return cdRoot.size() >= 2 && cdRoot[1] == ':' ? cdRoot[0] : 0;
}
} // namespace

Target resolveTarget(const std::string &command1252, const std::string &programDir, const std::string &cdRoot)
{
    // The forms are told by ASCII alone, so they read the same in UTF-8.
    const std::string command = utf8Of1252(command1252);
    const CommandForm f = commandForm(command);
    Target t;
    using K = CommandForm::Kind;
    switch (f.kind) {
    case K::Exit:
        t.kind = Target::Kind::Exit;
        return t;
    case K::SubMenu:
        t.kind = Target::Kind::SubMenu;
        // A sub-menu command that is not a bare name keeps its kind but gets an empty path.
        t.path = f.bare ? f.rest : std::string();
        return t;
    case K::Address:
        t.kind = Target::Kind::Address;
        t.path = command;
        return t;
    default:
        break;
    }
    t.kind = Target::Kind::Path;
    const char drive = driveOf(cdRoot);
    if (f.kind == K::OnCd && !drive) {
        // A player started from a network share: the CD is the share's root,
        // which the path is joined to as a program directory is.
        CommandForm below = f;
        below.kind = K::InProgramDir;
        t.path = windowsTarget(below, 0, cdRoot);
    } else {
        t.path = windowsTarget(f, drive, programDir);
    }
    t.program = hasProgramExtension(t.path);
    return t;
}

std::string argumentFor(const std::string &argument1252, const std::string &cdRoot)
{
    const std::string argument = utf8Of1252(argument1252);
    // Without a drive letter (a share) there is nothing to put in for %CD%.
    const char drive = driveOf(cdRoot);
    return drive ? argumentWithDrive(argument, drive) : argument;
}

} // namespace corvplay
