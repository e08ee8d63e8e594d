// The program's messages as they are composed: their words in the
// teacher's language, and a token of the input quoted so that the teacher sees
// every character of it, the ones that show as nothing too, and her terminal
// takes none as a command.
#ifndef MESSAGES_H
#define MESSAGES_H

#include <cstddef>
#include <initializer_list>

#include "roster_encoding.h"
#include "text.h"

// An errno, which a message shows as the system's words for it, in the
// teacher's language as the message is.
struct system_error {
	int number;
};

// Bytes of the input that a message quotes: the start of a longer token
// where more says so, in cs.
struct quote {
	const char *bytes = nullptr;
	std::size_t len = 0;
	bool more = false;
	charset cs;
};

// What a message's words take in the order of their %d and %s: a number,
// bytes quoted (add_quoted), or an error's words.
struct message_arg {
	int number = 0;
	const quote *quoted = nullptr;
	// Implicit, so that a message's arguments are written as they are.
	// NOLINTBEGIN(google-explicit-constructor,hicpp-explicit-conversions)
	// cppcheck-suppress noExplicitConstructor
	message_arg(int n) : number(n) {}
	// cppcheck-suppress noExplicitConstructor
	message_arg(const quote &q) : quoted(&q) {}
	// cppcheck-suppress noExplicitConstructor
	message_arg(system_error e) : number(e.number), error(true) {}
	// NOLINTEND(google-explicit-constructor,hicpp-explicit-conversions)
	bool error = false;
};

// A message, whole: "roster: ", then the words of english (one of
// said.h's) in the teacher's language where there are words in it that
// the messages' output can show, each %d and %s taking the next of args,
// then a line feed.
text_line message(const char *english,
    std::initializer_list<message_arg> args = {});

// Adds b[0..len) quoted a character at a time in cs, without the marks a
// message puts around it: a character that is " or \ escaped with \; a
// control character (C0, DEL, C1) and a byte that is no character of cs as
// \xNN; one that shows as nothing or as a blank (a no-break or zero-width
// space, an ideographic space) by its code, as <U+00A0>, and a byte order
// mark as <BOM>.  more: the bytes are the start of a longer token, whose
// last character may be cut short, and is left out.  The quote is in
// the encoding of the words it goes among (words), a character at a time,
// where converts (text.h) says so, one that it lacks as \xNN; else in cs.
void add_quoted(text_line *l, const char *b, std::size_t len, bool more,
    const charset &cs, const charset &words = {});

// Whether b[0..len), the start of a longer token where more says so, holds
// a character of cs that cannot be seen as it is: one that add_quoted
// shows by its code (a blank, or nothing) or escapes as a control (C0,
// DEL, C1), which a terminal takes as a command (a backspace, an escape).
bool shows_unseen(const char *b, std::size_t len, bool more, const charset &cs);

// What an input method in full-width mode types, found in b[0..len) (as
// shows_unseen takes it): a full-width space (U+3000), full-width digits
// (U+FF10 to U+FF19), and a full-width space right before a digit of
// either width, as where it joined a mark to a name (张三　90).
struct full_width {
	bool space = false;
	bool digits = false;
	bool space_before_digit = false;
};
full_width find_full_width(const char *b, std::size_t len, bool more,
    const charset &cs);

#endif
