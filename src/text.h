// Text as the platform has it: where a text of the user's may be cut
// without splitting a character, lines composed whole, and how a finished
// line reaches its stream, the Windows console included.  Composing is
// common to every platform (text.cpp); the rest is each platform's own
// (text_unix.cpp, text_windows.cpp).
#ifndef TEXT_H
#define TEXT_H

#include <cstddef>
#include <cstdio>

// The longest prefix of b[0..len) of at most limit bytes that ends where
// a character ends, in the encoding the bytes are most likely in.  more
// says that the bytes are the start of a longer text, so that the last
// character may go on past them.  In this order:
//
// - UTF-8, if the input declared itself UTF-8 (declare_utf8_input) and
//   the bytes are valid UTF-8;
// - the user's character set, where it is certain: on Windows, the
//   console's input code page when standard input is a console, which
//   then decides alone (code_page_cut); on other systems, the locale's
//   (LC_CTYPE, read from the environment on the first cut only, since
//   most runs cut nothing) if it has characters of more than one byte and
//   the bytes are valid in it;
// - UTF-8, if the bytes are valid UTF-8;
// - on Windows, the system's ANSI code page (code_page_cut); elsewhere
//   GB18030, which is GBK's rule too, the encoding the program was made
//   for.
std::size_t character_cut(const char *b, std::size_t len, std::size_t limit,
    bool more);

// Says whether the input began with a UTF-8 byte order mark, which
// declares every name UTF-8, whatever the user's character set, and, at a
// Windows console, every line shown.
void declare_utf8_input(bool declared);

// One line of output, composed whole before it is written, so that no
// line reaches a console in pieces.  What does not fit is dropped; every
// line the program writes fits.  Only bytes[0..len) are ever read:
// clearing the rest would cost more than writing the line.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
struct text_line {
	std::size_t len = 0;
	char bytes[512];
};

void add(text_line *l, const char *bytes, std::size_t n);
void add(text_line *l, const char *text);
[[gnu::format(printf, 2, 3)]] void add_format(text_line *l, const char *format,
    ...);

// Writes a line, which ends in a line feed, to stream.  To a file or a
// pipe the bytes go as they are (through the C runtime's text mode on
// Windows).  At a Windows console they are taken in the console's output
// code page, or in UTF-8 if the input declared itself UTF-8, and shown as
// the characters they are, with a CR LF line end; a byte not valid there
// shows as U+FFFD.
void write_line(std::FILE *stream, const text_line &l);

// Writes out what stream still buffers.  Returns whether every line
// written to it has reached it; if not, errno says why.
bool flush_lines(std::FILE *stream);

// flush_lines for what the C library wrote, which each platform's
// flush_lines builds on.
bool flush_stream(std::FILE *stream);

// A console window of the program's own, as one started from Explorer
// has, closes, report and all, the moment the program ends: there, this
// asks for Enter on standard error and waits for it, or for the end of
// the input.  Anywhere else it does nothing.
void keep_own_window();

#endif
