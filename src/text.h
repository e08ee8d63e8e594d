// Text as the system reads and writes it: the input's bytes, lines
// composed whole and how each reaches its stream, the Windows console
// included, and the question before a window of the program's own closes.
// Composing is common to every platform (text.cpp); the rest is each
// platform's own (text_unix.cpp, text_windows.cpp).
#ifndef TEXT_H
#define TEXT_H

#include <cstddef>
#include <cstdio>

// The input as the reader takes it: its next byte or EOF, the byte just
// read put back, and whether a read failed (errno then says why).  On
// Windows a console is read as the characters typed (text_windows.cpp);
// everywhere else, and from files and pipes, the C library reads the
// bytes, inline, since the reader takes one at a time.
#if defined(_WIN32)
int next_byte(std::FILE *in);
void put_back(int c, std::FILE *in);
bool read_failed(std::FILE *in);

// Turns units[0..n), characters typed at a console, into bytes of code
// page cp in out[0..room), as the console's own byte reading would give
// them where it works: a character the code page lacks becomes the code
// page's default character.  Returns how many bytes it wrote, or invalid
// (encoding.h) if the conversion failed.
std::size_t console_bytes(unsigned cp, const wchar_t *units, std::size_t n,
    char *out, std::size_t room);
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
// are, with a CR LF line end, taken in the roster's encoding
// (roster_encoding.h), as Notepad shows the same file; in the system's own
// code page where it is GB18030's rule or nothing is decided.  A byte not
// valid there shows as U+FFFD.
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
