// What is typed at a Windows console, read as characters (UTF-16 units)
// rather than bytes, as the reader is to see it: a rule on units alone,
// so that every platform tests it.  Turning the units into bytes of the
// console's code page is the system's (text_windows.cpp).
#ifndef TYPED_H
#define TYPED_H

#include <cstddef>

// What one read of the console leaves for the next.
struct typed_input {
	wchar_t held = 0;   // a high surrogate the next read may complete
	bool ended = false; // Ctrl-Z was typed, or the console has no more
};

// Takes units[0..n), what one read of the console gave, and writes to out,
// which has room for n + 1 units, what the reader is to see of them.
// Returns how many units it wrote.  In order:
//
// - a unit held back by the read before comes first;
// - Ctrl-Z ends the input, wherever it is typed (as the C runtime ends a
//   file there): nothing from it on is taken, nor is any later read;
// - a high surrogate at the end is held back, since the next read may
//   bring the low surrogate that goes with it, and only the pair is a
//   character to convert.
//
// Every other unit is given as it comes, a CR too: the reader takes it as
// white space, and a console with line input off gives Enter as a CR
// alone, which must end the line at once.
//
// n == 0 says that the console has no more: a held unit is given as it
// is, and the input has ended.
std::size_t take_typed(typed_input *in, const wchar_t *units, std::size_t n,
    wchar_t *out);

#endif
