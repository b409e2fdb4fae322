#pragma once
// Bitmaps of the program directory as GDI bitmaps. A file is read whole
// (within the bitmap limits) and decoded by the shared bitmap rules, the
// editor's own: what they refuse is refused in their words, and what they
// take is drawn from their pixels.

#include <windows.h>

#include <string>

namespace corvplay {

struct Picture {
    HBITMAP bitmap = nullptr;
    int width = 0, height = 0;
};

// Loads the bitmap named name (a bare name of dir, found regardless of
// case), button n's or the background's (n < 0). On failure returns a
// picture without bitmap and sets problem to the shared rules' words for a
// menu's bitmap that cannot be shown (core/refusal.h), with Windows' reason
// for a file it cannot read; missing is true when nothing of that name is
// there. The name is as in the menu file (Windows-1252), dir and problem
// UTF-8.
Picture loadPicture(const std::string &dir, const std::string &name1252, int n, bool *missing, std::string *problem);

// The picture a button shows when its bitmap is missing: 32 x 32, drawn here.
Picture defaultButtonPicture();

void freePicture(Picture &p);

} // namespace corvplay
