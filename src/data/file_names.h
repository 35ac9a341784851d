#pragma once
// Names as the user types and sees them (code page 437, letters in either
// case, as on the PC) and as they are on disk (UTF-8, case-sensitive).
#include <string>

// A name on disk as the screens show it: in code page 437, with '?' for each
// character that code page lacks (so the listing never breaks, and the
// shown name can be typed to reach the file).
std::string shownFileName(const std::string& diskName);
// The path on disk of a typed name. Each part is found whatever the case of
// its letters: the exact name (in UTF-8) when it is there, otherwise the
// first name in byte order that shows as the typed one when case is
// ignored, otherwise the exact name, which is then the one to create. For
// the last part only regular files (and links to them) count.
std::string locateDataFile(const std::string& typedName);
