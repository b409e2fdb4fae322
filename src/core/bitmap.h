#pragma once
// What makes a file a usable bitmap, in standard C++: the limits on its
// size, the reading of a BMP header, the sniffing of other formats renamed
// ".bmp", and the words every reader of a menu says about a bitmap or a
// file it cannot use. Decoding the pixels is the host's; the limits hold
// before it starts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cv::core {

// A bitmap is at most this many pixels wide and high...
inline constexpr int kMaxBitmapSide = 16384;
// ...and takes at most this many bytes decoded, at four bytes a pixel
// (8192 x 8192, or 16384 x 4096).
inline constexpr std::int64_t kMaxBitmapDecodedBytes = std::int64_t(256) * 1024 * 1024;
// Longest bitmap file that is opened: the pixels of the largest bitmap
// allowed, uncompressed at 32 bits, and room for its headers and palette.
inline constexpr std::int64_t kMaxBitmapFileBytes = kMaxBitmapDecodedBytes + 1024 * 1024;
// How many bytes of the file's start the header check looks at.
inline constexpr std::size_t kBitmapHeadBytes = 64;

// Whether a picture of this size is within the limits.
bool bitmapSizeAllowed(int width, int height);

// The declared facts of a Windows bitmap's headers.
struct BmpHeader {
    int width = 0, height = 0; // beyond int range kept as the largest int
    int bitsPerPixel = 0;
    std::uint32_t compression = 0;
    bool topDown = false;      // rows stored from the top (negative height)
    std::uint32_t pixelOffset = 0;
    // Where the pixel rows end for uncompressed (and bit-field) data of a
    // size within the limits; -1 when there is no such end to check.
    std::int64_t pixelEnd = -1;
};
// Reads the file header ("BM") and the core (12-byte) or an info (40 bytes
// and more) header from the file's first bytes. False when they are not
// such headers (planes other than 1, a width or height of 0 or less, bits a
// pixel other than 1, 4, 8, 16, 24, 32).
bool readBmpHeader(std::string_view head, BmpHeader *out);

// The format of a few pictures often renamed ".bmp", by their first bytes:
// "png", "jpeg", "gif", "webp", "tiff", or empty.
std::string otherPictureFormat(std::string_view head);

// Why a file cannot be used, as a reader that opens files finds it.
enum class FileProblem {
    None,
    Missing,     // no such entry
    Directory,   // a directory, not a file
    Special,     // a named pipe, device or socket
    LinkOut,     // a link whose target lies outside the program directory
    LinkBroken,  // a link that leads nowhere, or round in a loop
    Unreadable,  // refused by permissions or a lock, or an I/O error
    TooLarge,    // larger than the bound the reader keeps
};
// The words after the file's quoted name: "is a directory, not a file".
// maxBytes is the reader's bound (for TooLarge), -1 for none. Empty for None.
std::string fileProblemText(FileProblem p, std::int64_t maxBytes = -1);

// What the header check says of a bitmap file.
struct BitmapCheck {
    enum class Verdict {
        Ok,
        NoFile,   // the file could not be opened: see `file`
        NotBmp,   // not a Windows bitmap (perhaps another format renamed)
        TooLarge, // a BMP whose declared size is beyond the limits
        Damaged,  // a BMP header, but the picture does not decode (or its rows are cut short)
    };
    Verdict verdict = Verdict::NoFile;
    FileProblem file = FileProblem::Missing;
    int width = 0, height = 0; // the declared size (for a BMP header)
    std::string format;        // what the file holds when it is not a BMP, or empty
    BmpHeader header;

    bool ok() const { return verdict == Verdict::Ok; }
    // What is wrong, following the file's quoted name. Empty for Ok.
    std::string reason() const;
    // The whole message: the quoted name, a blank and reason().
    std::string message(std::string_view name) const;
};

// The checks that need no decoding, over the file's first bytes: a BMP
// header, the size limits, and (when fileSize is known, >= 0) that the
// pixel rows are all in the file. A file longer than kMaxBitmapFileBytes
// whose header passes is refused as too large a file.
BitmapCheck checkBitmapHeader(std::string_view head, std::int64_t fileSize);
// A file that could not be opened.
BitmapCheck bitmapFileProblem(FileProblem p);

} // namespace cv::core
