// Text on Linux with the GNU C library: the user's character set is the
// locale's, and a line goes to its stream as the bytes it is.  What it
// takes of glibc beyond POSIX: a FILE's read pointers and descriptor
// (_IO_read_ptr, _IO_read_end, _fileno), to see what stdio already holds;
// the unlocked stream functions; the terminal ioctls TCGETS and FIONREAD;
// wide characters that are code points (__STDC_ISO_10646__); and iconv
// with the names of the character sets nl_langinfo(CODESET) gives.  The
// build refuses any other system (CMakeLists.txt).
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iconv.h>
#include <langinfo.h>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "text.h"

namespace {

// What the run learns of its system once: what standard input is, and
// the locale's answer.  (Plain values, not statics in functions, whose
// guards would load the C++ runtime library.)
struct run_facts {
	bool locale_loaded = false;
	std::optional<input_source> input;
	std::optional<system_charset> system;
};
run_facts facts;

// A terminal is what has a terminal's settings, isatty's own test, made
// here with the ioctl the program needs anyway: each function it imports
// costs every run its binding at start-up.
bool
is_terminal(int fd)
{
	termios settings{};
	return ioctl(fd, TCGETS, &settings) == 0;
}

input_source
input_now()
{
	struct stat st {};
	if (fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode))
		return input_source::file;
	return is_terminal(STDIN_FILENO) ? input_source::terminal :
					   input_source::pipe;
}

system_charset
system_now()
{
	load_locale();
	// A locale of one byte a character (C, POSIX, Latin-1) is as often
	// no choice at all, as where no locale is set: it cannot say what a
	// roster in UTF-8 or GB18030 is.
	if (MB_CUR_MAX == 1)
		return {};
	// What is typed at a terminal is in its locale's encoding; a file
	// may come from anywhere.
	return {{charset::kind::locale},
	    standard_input() == input_source::terminal};
}

// Whether bytes typed ahead wait: read by the C library into its buffer
// and not yet taken (the rest of a pasted line, as glibc counts it: a byte
// put back is always the one just read, so it is in that buffer too), or
// whole lines that the terminal holds, which it counts in line mode.  A
// line not yet ended is not counted: a read of it would wait.
bool
typed_waits()
{
	if (stdin->_IO_read_ptr < stdin->_IO_read_end)
		return true;
	int ready = 0;
	return ioctl(STDIN_FILENO, FIONREAD, &ready) == 0 && ready > 0;
}

// Whether a whole line arrives at the terminal within a moment, the time
// the terminal's writer takes to send the rest of a paste.  A line not yet
// ended never arrives, in line mode: a half-typed one is not waited for.
bool
line_arrives()
{
	pollfd in{STDIN_FILENO, POLLIN, 0};
	constexpr int moment_ms = 100;
	// Readable, yet no line counted, is a hang-up, which ends the
	// taking; no test hangs up in the middle of a paste.
	// GCOVR_EXCL_BR_START
	return poll(&in, 1, moment_ms) > 0 && typed_waits();
	// GCOVR_EXCL_BR_STOP
}

// The name iconv knows a quoted piece's character set by: text whose
// encoding nothing decided is quoted as GB18030's characters.
const char *
iconv_name(const charset &cs)
{
	return cs.is == charset::kind::utf8 ? "UTF-8" : "GB18030";
}

} // namespace

void
load_locale()
{
	if (!facts.locale_loaded)
		std::setlocale(LC_CTYPE, "");
	facts.locale_loaded = true;
}

input_source
standard_input()
{
	if (!facts.input)
		facts.input = input_now();
	return *facts.input;
}

system_charset
system_says()
{
	if (!facts.system)
		facts.system = system_now();
	return *facts.system;
}

bool
byte_arrives(std::FILE *in, int *budget_ms)
{
	if (in->_IO_read_ptr < in->_IO_read_end || in->_fileno < 0)
		return true;
	pollfd ready{in->_fileno, POLLIN, 0};
	constexpr int step_ms = 10;
	while (*budget_ms > 0) {
		*budget_ms -= step_ms;
		if (poll(&ready, 1, step_ms) > 0)
			return true;
	}
	return false;
}

std::size_t
take_typed_ahead(char *out, std::size_t room)
{
	// A byte at a time through the C library, whose buffer may hold the
	// rest of a pasted line; a read of the terminal gives one whole line
	// and never waits while one is counted.  What does not fit in out is
	// taken all the same, so that none of it reaches the shell.
	// A paste larger than the terminal holds (4095 bytes) comes in as it
	// is read, so once something was taken the rest is waited for, as
	// long as it keeps coming: a moment after each whole line.
	std::size_t kept = 0;
	bool took = false;
	do {
		// A line counted is there to read: EOF would be a hang-up. (The
		// branches of a hang-up, here and in line_arrives, which is
		// inline here, no test takes.)
		// GCOVR_EXCL_BR_START
		for (int c = 0; typed_waits() && (c = next_byte(stdin)) != EOF;
		     took = true)
			if (kept < room)
				out[kept++] = static_cast<char>(c);
	} while (took && line_arrives());
	// GCOVR_EXCL_BR_STOP
	return kept;
}

void
write_line(std::FILE *stream, const text_line &l)
{
	// The program's only thread writes: the stream's lock buys nothing.
	fwrite_unlocked(l.bytes, 1, l.len, stream);
	if (stream_failed(stream))
		remember_write_error(stream, errno);
}

bool
on_screen(std::FILE *stream)
{
	return is_terminal(stream->_fileno);
}

bool
starts_control(const char *b, std::size_t len)
{
	load_locale();
	// The C library's wide characters are code points (glibc's, and
	// every one with __STDC_ISO_10646__).
	std::mbstate_t state{};
	wchar_t wide = 0;
	const std::size_t n = std::mbrtowc(&wide, b, len, &state);
	return n <= len && is_c1(wide); // a NUL (n 0) is no C1
}

bool
converts(const charset &from, const charset &to)
{
	using kind = charset::kind;
	if (to.is != kind::locale || from.is == kind::locale)
		return false;
	load_locale();
	// The character sets rosters come in: a locale of another (EUC-JP)
	// reads its names by its own rule.
	const char *own = nl_langinfo(CODESET);
	const bool known = std::strcmp(own, "UTF-8") == 0 ||
	    std::strcmp(own, "GBK") == 0 || std::strcmp(own, "GB18030") == 0;
	return known && std::strcmp(iconv_name(from), own) != 0;
}

std::size_t
convert_character(const charset &from, const charset & /*to*/, const char *b,
    std::size_t n, char *out, std::size_t room)
{
	// To the locale's character set, as converts asked.
	iconv_t cd = iconv_open(nl_langinfo(CODESET), iconv_name(from));
	// GCOVR_EXCL_START: glibc has these converters wherever it has the
	// locales of these character sets
	if (cd == reinterpret_cast<iconv_t>(-1)) // NOLINT: iconv's failure
		return invalid;
	// GCOVR_EXCL_STOP
	// iconv takes its input through a pointer to non-const, which it
	// never writes through.
	char *in = const_cast<char *>(b); // NOLINT
	std::size_t in_left = n;
	char *o = out;
	std::size_t out_left = room;
	// UTF-8, GBK and GB18030 keep no shift state: nothing to flush.
	const bool whole = iconv(cd, &in, &in_left, &o, &out_left) == 0;
	iconv_close(cd);
	return whole ? room - out_left : invalid;
}
