// The program's messages as they are composed: their start, and a token of
// the input quoted so that the teacher sees every character of it, the
// ones that show as nothing too, and her terminal takes none as a command.
#ifndef MESSAGES_H
#define MESSAGES_H

#include <cstddef>

#include "roster_encoding.h"
#include "text.h"

// A message's first words: "roster: ", and for a record the student it is
// about, by place and, where it was read, by number.
struct about {
	int student = 0; // 0: the roster as a whole, before any student
	bool numbered = false;
	int number = 0;
};
text_line message(const about &who);

// Adds b[0..len) quoted a character at a time in cs: a character that is
// " or \ escaped with \; a control character (C0, DEL, C1) and a byte that
// is no character of cs as \xNN; one that shows as nothing or as a blank
// (a no-break or zero-width space, an ideographic space) by its code, as
// <U+00A0>, and a byte order mark as <BOM>.  more: the bytes are the start
// of a longer token, which "..." after the quote says.
void add_quoted(text_line *l, const char *b, std::size_t len, bool more,
    const charset &cs);

// Whether b[0..len), the start of a longer token where more says so, holds
// a character of cs that add_quoted shows by its code: one that shows as a
// blank or as nothing.
bool shows_unseen(const char *b, std::size_t len, bool more, const charset &cs);

#endif
