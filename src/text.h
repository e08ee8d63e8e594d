// Text as the platform has it: where a text of the user's may be cut
// without splitting a character, and how a finished line reaches its
// stream, the Windows console included.
#ifndef TEXT_H
#define TEXT_H

#include <cstddef>
#include <cstdio>

// The longest prefix of b[0..len) of at most limit bytes that ends where a
// character of the user's character set ends; or of GBK, the character set
// the program was made for, where the user's has one byte a character or
// the bytes are not valid in it.  more says that the bytes are the start
// of a longer text, so that the last character may go on past them.
//
// The user's character set is, on Windows, the console's input code page
// when standard input is a console and the ANSI code page otherwise; on
// other systems, that of the locale (LC_CTYPE, read from the environment
// on the first cut only, since most runs cut nothing).
std::size_t character_cut(const char *b, std::size_t len, std::size_t limit,
    bool more);

#ifdef _WIN32
// character_cut in a given Windows code page: one of double-byte
// characters (936, 950, 932, 949) cuts where its characters end, 65001 as
// UTF-8, and any other as GBK.
std::size_t code_page_cut(unsigned code_page, const char *b, std::size_t len,
    std::size_t limit, bool more);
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
// Windows).  At a Windows console they are taken in the console's output
// code page and shown as the characters they are, with a CR LF line end;
// a byte not valid in the code page shows as U+FFFD.
void write_line(std::FILE *stream, const text_line &l);

// Writes out what stream still buffers.  Returns whether every line
// written to it has reached it; if not, errno says why.
bool flush_lines(std::FILE *stream);

// A console window of the program's own, as one started from Explorer
// has, closes, report and all, the moment the program ends: there, this
// asks for Enter on standard error and waits for it, or for the end of
// the input.  Anywhere else it does nothing.
void keep_own_window();

#endif
