// Text as the system reads and writes it, each platform's own: what
// standard input is and what was typed ahead at it, the input's bytes,
// lines composed whole and how each reaches its stream (the Windows console
// included), what the terminal takes as a control, and on Windows whether
// the program has a window of its own.  Composing is common to every platform
// (text.cpp); the rest is each platform's own (text_linux.cpp,
// text_windows.cpp).
#ifndef TEXT_H
#define TEXT_H

#include <cstddef>
#include <cstdio>

#include "roster_encoding.h"

// What standard input is, asked once a run.  A terminal is a Windows
// console too: both are typed at, a line at a time.  A regular file is all
// there: reading it never waits.
enum class input_source { terminal, pipe, file };
input_source standard_input();

// The input as the reader takes it: its next byte or EOF, the byte just
// read put back (one at most), and whether a read failed (errno then says
// why).  On Windows standard input is read in
// binary mode, as on every other system, and a console as the characters
// typed (text_windows.cpp); everywhere else the C library reads the bytes,
// inline, since the reader takes one at a time.
#if defined(_WIN32)
int next_byte(std::FILE *in);
void put_back(int c, std::FILE *in);
bool read_failed(std::FILE *in);

// Whether a stream's error flag is set.
inline bool
stream_failed(std::FILE *stream)
{
	return std::ferror(stream) != 0;
}

// Turns units[0..n), characters typed at a console, into bytes of code
// page cp in out[0..room).  Returns how many bytes it wrote, or invalid
// (encoding.h) if the conversion failed or a character does not survive
// it: one the code page lacks is lost, never turned into "?".
std::size_t console_bytes(unsigned cp, const wchar_t *units, std::size_t n,
    char *out, std::size_t room);

// The code page a message's words are written in, to the console as to a
// file or a pipe: the console's output code page, where the program has a
// console, else the ANSI code page.
charset message_charset();

// Whether the program runs in a console window of its own, as one started
// from Explorer has: only the program is attached to it, so nothing, not
// even a shell, shows what it wrote once it ends.
bool in_own_window();

// Waits for Enter at the console, or for the end of its input; what was
// typed before is not the answer.
void wait_for_enter();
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

// Whether a stream's error flag is set: glibc's look at the flag, inline,
// which spares the program an import of the C library.
inline bool
stream_failed(std::FILE *stream)
{
	return ferror_unlocked(stream) != 0;
}

inline bool
read_failed(std::FILE *in)
{
	return stream_failed(in);
}

// Loads the locale's character set (LC_CTYPE), once, at the first question
// that needs it (system_says, starts_control, a message's words): never
// before, since loading costs more than a roster of ASCII names does to
// read.  LC_NUMERIC is left alone, and with it the report's full stop.
void load_locale();
#endif

// Whether text in from, quoted among a message's words in to, must be
// converted to show: the two differ, to is one of the encodings rosters
// come in (on Linux the locale's UTF-8, GBK or GB18030; on Windows code
// page 936, 54936 or 65001), and the messages' output does not show each
// piece in its own (a Windows console does).
bool converts(const charset &from, const charset &to);

// Converts the character b[0..n) of from into to (on Linux, the locale's
// character set, as converts takes it), in out[0..room); returns the bytes
// written, or invalid where to lacks the character.
std::size_t convert_character(const charset &from, const charset &to,
    const char *b, std::size_t n, char *out, std::size_t room);

// Whether a byte of in can be read without waiting: one the C library
// holds (at a Windows console, one of the line read), or one a pipe gives
// within what is left of *budget_ms,
// which each wait spends whether or not a byte came, so that a writer
// that keeps the pipe open or keeps writing slowly holds the look past
// the records for a moment at most.  A stream with no pipe under it (in
// memory) never waits.
bool byte_arrives(std::FILE *in, int *budget_ms);

// What has been typed ahead at standard input, a terminal, and not yet
// read, taken without waiting: the whole lines already typed or pasted,
// which would otherwise reach the shell once the program ends.  A line not
// yet ended is left, as the terminal has not passed it on.  Writes at most
// room bytes to out and returns how many.
std::size_t take_typed_ahead(char *out, std::size_t room);

// One line of output, composed whole before it is written, so that no
// line reaches a console in pieces.  What does not fit is dropped; every
// line the program writes fits.  Only bytes[0..len) are ever read:
// clearing the rest would cost more than writing the line.  in is the
// encoding of the line's bytes: a report line's, of the name it holds;
// a message's, of its words, where each token it quotes is a piece of
// its own, in the encoding of the roster text it quotes; none where it
// is ASCII alone, or nothing decided says.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
struct text_line {
	// Only pieces[0..piece_count) are ever read, as bytes are.
	// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
	struct piece {
		std::size_t from;
		std::size_t to;
		charset in;
	};
	std::size_t len = 0;
	charset in{};
	int piece_count = 0;
	piece pieces[2];
	char bytes[512];
};

void add(text_line *l, const char *bytes, std::size_t n);
void add(text_line *l, const char *text);

// Adds one byte: inline, as the report adds a tab after each field.
inline void
add_byte(text_line *l, char c)
{
	// A report line is far shorter than a line's room.
	if (l->len < sizeof l->bytes) // GCOVR_EXCL_BR_LINE
		l->bytes[l->len++] = c;
}

// Adds the bytes of a line composed apart as a piece in its own encoding
// (the first two pieces; any more in the line's).
void add_piece(text_line *l, const text_line &piece);

// Adds n in decimal, a minus sign first where it is negative.  By hand,
// as add_average, since the C library's printf costs most of a report's
// run.
void add_number(text_line *l, long long n);

// Adds an average, as average() makes it (a sum of three 32-bit marks
// over 3.0), with two decimals: the bytes printf's %.2f gives, from the
// exact sum it is made of.
void add_average(text_line *l, double avg);

// Writes a line, which ends in a line feed, to stream.  To a file or a
// pipe the bytes go as they are (through the C runtime's text mode on
// Windows).  At a Windows console they are shown as the characters they
// are, with a CR LF line end, taken in the line's encoding, as Notepad
// shows the same file; in the system's own code page where it is none.  A
// byte not valid there shows as U+FFFD.  A write that fails is remembered
// with its cause, for flush_lines.
void write_line(std::FILE *stream, const text_line &l);

// Writes a line that only guides the teacher: one that fails is no error
// of the run, and leaves no mark on stream.
void write_aside(std::FILE *stream, const text_line &l);

// Whether stream is a terminal (at Windows, a console): what is written to
// it shows on her screen.
bool on_screen(std::FILE *stream);

// Writes out what stream still buffers.  Returns 0 if every line written
// to it has reached it; else the errno of the first write that failed.
int flush_lines(std::FILE *stream);

// Whether the bytes at b[0..len) start a control character (C1) in the
// character set that the terminal shows text in: 0x9B, CSI, in Latin-1;
// c2 9b in UTF-8, which a GBK name's bytes can make.  A message must not
// pass such bytes on as they are.
bool starts_control(const char *b, std::size_t len);

// Remembers the errno of a write to stream that failed, the first one of
// standard output and of standard error; the errno remembered for stream,
// or 0.
void remember_write_error(std::FILE *stream, int error);
int write_error_of(std::FILE *stream);

#endif
