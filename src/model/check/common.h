#pragma once
// What the check's own files share: the units of a menu read without a
// screen, and small helpers for the words of a finding.

#include "core/menufile.h"

#include <QSize>
#include <QString>
#include <QStringView>

#include <cmath>

namespace cv::check {

// Menus are read as on a 96 dpi screen; every position below is in the
// twips that gives, and shown to the author in pixels.
inline constexpr int kTw = core::kTwipsPerPixel;
inline const QSize kDefaultPicture(32, 32); // what a button shows without its bitmap

inline QString quoted(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

inline int px(int twips) { return int(std::floor(twips / double(kTw))); }

} // namespace cv::check
