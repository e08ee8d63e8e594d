// What the Windows part of the text handling shows its tests.
#ifndef TEXT_WINDOWS_H
#define TEXT_WINDOWS_H

#include <cstddef>

// Turns units[0..n), characters typed at a console, into bytes of code
// page cp in out[0..room), as the console's own byte reading would give
// them where it works: a character the code page lacks becomes the code
// page's default character.  Returns how many bytes it wrote.
std::size_t console_bytes(unsigned cp, const wchar_t *units, std::size_t n,
    char *out, std::size_t room);

#endif
