// The encoding of a roster's names, decided once, here: the cut of a long
// name, the quoting of a token in a message and, on Windows, a line shown
// at a console all ask for it.
//
// What is certain decides at once: a UTF-8 byte order mark at the start
// of the input (UTF-8); a Windows console (its input code page, where
// every byte is a character if the code page has characters of one byte
// alone); a terminal whose locale has characters of more than one byte
// (the locale's).  Each long name is then cut as it is read.
//
// Otherwise (a file or a pipe without a mark, a terminal in a locale of
// one byte a character) the roster decides once, from all of its names
// that have a byte 0x80 or above: UTF-8 if every one is valid UTF-8; else
// the system's own character set if every one is valid in it (the
// locale's where it has characters of more than one byte; on Windows the
// ANSI code page); else GB18030 if every one is whole GB18030.  Where no
// one encoding fits them all (a roster merged from two sources), the
// answer is the encoding the most of them are valid in, UTF-8 first, then
// the system's own, then GB18030 where as many are.  A guessed code page
// of one byte a character (a file on such a Windows) takes any bytes and
// says nothing of a name.  A name's cut then
// waits for the roster's end, or for the record that stops it.  A name is
// judged by its first bytes, as far as a token keeps them.  A roster of
// ASCII names decides nothing, and a text in it is taken as it says
// itself.
//
// A text that is invalid in the answer is taken in the encoding that the
// most of the roster's names are valid in among those it is valid in
// itself, and where it is valid in none, by GB18030's rule for any bytes.
#ifndef ROSTER_ENCODING_H
#define ROSTER_ENCODING_H

#include "encoding.h"

// An encoding as the cut, the quoting and the screen take it.
// single_byte: a code page of one byte a character where that is certain,
// a console's, so that a name is cut at the limit.  none: nothing
// decided, and a text is cut by GB18030's rule for any bytes.
struct charset {
	enum class kind { none, utf8, gb18030, locale, code_page, single_byte };
	kind is = kind::none;
	code_page cp{}; // of a code_page or single_byte
};

// The bytes that the character at b[0..len) takes in cs, or invalid or
// incomplete.
std::size_t character_length(const charset &cs, const char *b, std::size_t len);

// The code page that text in the Windows code page number (a console's
// input code page, or the ANSI code page) is taken in: 54936, GB18030,
// for 936 where the system has it (has(54936)), since it gives GBK's bytes
// for every character of GBK and four bytes for each one that GBK lacks,
// which 936 would turn into "?"; any other as it is.
unsigned taken_code_page(unsigned number, bool (*has)(unsigned));

// What the system says of the roster's encoding, each platform's own and
// the same for the whole run: its own character set (a Windows console's
// input code page or the ANSI code page, as taken_code_page takes it;
// elsewhere the locale's if it has characters of more than one byte, else
// none) and whether it is certain (a console; a terminal in such a
// locale).  Each platform's text file defines it (text_linux.cpp,
// text_windows.cpp).
struct system_charset {
	charset own;
	bool certain = false;
};
system_charset system_says();

// What is known of a roster's encoding.  A fresh one for each roster.
struct roster_text {
	bool utf8_mark = false;
	bool system_read = false;
	system_charset system;
	// The names with a byte 0x80 or above, and how many of them are
	// valid in each encoding.
	int names = 0;
	int in_utf8 = 0;
	int in_own = 0;
	int in_gb18030 = 0;
};

// Whether b[0..len) is ASCII, which is the same text in every encoding.
bool is_ascii(const char *b, std::size_t len);

// Adds a name, or its start b[0..len) where more says it goes on, to what
// the roster's names said.  A name of ASCII, as most are, says nothing.
void see_name(roster_text *r, const char *b, std::size_t len, bool more);

// The roster's encoding, from what it said so far.  none: nothing decided.
charset roster_charset(roster_text *r);

// The encoding a text of the roster, b[0..len) or its start, is taken in,
// for its cut and its quoting: see above.
charset text_charset(roster_text *r, const char *b, std::size_t len, bool more);

// The cut of b[0..len) to at most limit bytes where a character ends, in
// the encoding text_charset says.
std::size_t roster_cut(roster_text *r, const char *b, std::size_t len,
    std::size_t limit, bool more);

// Whether a long name of this roster waits for its end to be cut.
bool cut_waits(roster_text *r);

#endif
