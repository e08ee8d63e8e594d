// The encoding of a roster's names, decided once, here: the cut of a long
// name and, on Windows, a line shown at a console both ask for it.
//
// What is certain decides at once: a UTF-8 byte order mark at the start
// of the input (UTF-8); a Windows console (its input code page, where
// every byte is a character if the code page has characters of one byte
// alone); a terminal whose locale has characters of more than one byte
// (the locale's).  Each long name is then cut as it is read.
//
// Otherwise (a file or a pipe without a mark, a terminal in a locale of
// one byte a character) the roster decides once, from all of its names:
// UTF-8 if every name is valid UTF-8; else the system's own character set
// if every name is valid in it (the locale's where it has characters of
// more than one byte; on Windows the ANSI code page); else GB18030's rule,
// which is GBK's too.  A name's cut then waits for the roster's end, or
// for the record that stops it.  A name is judged by its first bytes, as
// far as a token keeps them.  A roster of ASCII names decides nothing, and
// a text in it is taken as it says itself.
//
// A name that is invalid in the answer is cut in the system's own
// character set if it is valid there, and otherwise by GB18030's rule,
// which takes any bytes.
#ifndef ROSTER_ENCODING_H
#define ROSTER_ENCODING_H

#include "encoding.h"

// An encoding as the cut and the screen take it.  one_byte: a code page
// of one byte a character where that is certain, a console's, so that a
// name is cut at the limit.
struct charset {
	enum class kind { none, utf8, gb18030, locale, code_page, one_byte };
	kind is = kind::none;
	code_page cp{}; // of a code_page or one_byte
};

// The code page that text in the Windows code page number (a console's
// input code page, or the ANSI code page) is taken in: 54936, GB18030,
// for 936 where the system has it (has(54936)), since it gives GBK's bytes
// for every character of GBK and four bytes for each one that GBK lacks,
// which 936 would turn into "?"; any other as it is.
unsigned taken_code_page(unsigned number, bool (*has)(unsigned));

// What the system says of the roster's encoding, each platform's own:
// its own character set (a Windows console's input code page or the ANSI
// code page, as taken_code_page takes it; elsewhere the locale's if it
// has characters of more than one byte, else none) and whether it is
// certain (a console; a terminal in such a locale).  Asked once a roster,
// when the cut or a line shown at a console first needs it.
struct system_charset {
	charset own;
	bool certain = false;
};
system_charset system_says();

// What is known of a roster's encoding.
struct roster_text {
	bool utf8_mark = false;
	bool system_read = false;
	system_charset system;
	bool beyond_ascii = false; // a name has a byte 0x80 or above
	bool all_utf8 = true;
	bool all_own = true; // every such name is valid in system.own
};

// Adds a name, or its start b[0..len) where more says it goes on, to what
// the roster's names said.
void see_name(roster_text *r, const char *b, std::size_t len, bool more);

// The roster's encoding, from what it said so far.  none: nothing decided.
charset roster_charset(roster_text *r);

// The cut of b[0..len) to at most limit bytes in the roster's encoding,
// or in what the text says itself where the roster decided nothing.
std::size_t roster_cut(roster_text *r, const char *b, std::size_t len,
    std::size_t limit, bool more);

// The roster being read, started afresh as each read starts.
inline roster_text this_roster;

// Whether a long name of this roster waits for its end to be cut.
bool cut_waits();

#endif
