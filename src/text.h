// Text as the platform has it: where a text of the user's may be cut
// without splitting a character, lines composed whole, and how a finished
// line reaches its stream, the Windows console included.  Composing is
// common to every platform (text.cpp); the rest is each platform's own
// (text_unix.cpp, text_windows.cpp).
#ifndef TEXT_H
#define TEXT_H

#include <cstddef>
#include <cstdio>

#include "encoding.h"

// The longest prefix of b[0..len) of at most limit bytes that ends where
// a character ends, in the encoding the bytes are most likely in.  more
// says that the bytes are the start of a longer text, so that the last
// character may go on past them.  In this order:
//
// - UTF-8, if the input declared itself UTF-8 (declare_utf8_input) and
//   the bytes are valid UTF-8;
// - then as user_charset_cut says.
std::size_t character_cut(const char *b, std::size_t len, std::size_t limit,
    bool more);

// The cut where the input has not declared itself UTF-8, each platform's
// own, in this order:
//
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
std::size_t user_charset_cut(const char *b, std::size_t len, std::size_t limit,
    bool more);

// Says, at the start of each read, whether the input began with a UTF-8
// byte order mark, which declares every name UTF-8, whatever the user's
// character set, and, at a Windows console, every line shown.  Forgets
// the names seen before.
void declare_utf8_input(bool declared);
bool input_declared_utf8();

// The names read since the input started (note_name), for a Windows
// console to show a roster from a file in the encoding they say.
names_seen &names_so_far();

// The input as the reader takes it: its next byte or EOF, the byte just
// read put back, and whether a read failed (errno then says why).  A name
// read is noted with note_name.  On Windows a console is read as the
// characters typed (text_windows.cpp); everywhere else, and from files
// and pipes, the C library reads the bytes, inline, since the reader
// takes one at a time.
#if defined(_WIN32)
int next_byte(std::FILE *in);
void put_back(int c, std::FILE *in);
bool read_failed(std::FILE *in);
void note_name(const char *b, std::size_t len, bool more);
#else
inline int
next_byte(std::FILE *in)
{
	// The program's only thread reads: the stream's lock buys nothing
	// and costs most of each read.
	return getc_unlocked(in);
}

inline void
put_back(int c, std::FILE *in)
{
	std::ungetc(c, in);
}

inline bool
read_failed(std::FILE *in)
{
	return std::ferror(in) != 0;
}

// A terminal shows the bytes as they are, whatever the names are in.
inline void
note_name(const char * /*b*/, std::size_t /*len*/, bool /*more*/)
{
}
#endif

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
// Windows).  At a Windows console they are shown as the characters they
// are, with a CR LF line end, taken in UTF-8 if the input declared itself
// UTF-8; else, for names typed at the console, in its output code page;
// else, for a roster from a file or a pipe, in UTF-8 if the names read so
// far say so (names_in_utf8), and otherwise in the system's ANSI code
// page, as Notepad shows the same file.  A byte not valid there shows as
// U+FFFD.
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
