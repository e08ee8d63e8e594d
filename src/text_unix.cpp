// Text on Unix-like systems: the user's character set is the locale's,
// and a line goes to its stream as the bytes it is.
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text.h"

namespace {

input_source
input_now()
{
	struct stat st {};
	if (fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode))
		return input_source::file;
	if (isatty(STDIN_FILENO) != 0) {
		// Unbuffered, so that what is typed ahead of the program's
		// reading stays with the terminal, which says how much of it
		// is whole lines (take_typed_ahead); typing is slow enough.
		std::setvbuf(stdin, nullptr, _IONBF, 0);
		return input_source::terminal;
	}
	return input_source::pipe;
}

system_charset
system_now()
{
	// LC_NUMERIC is left alone, so the report keeps its full stop.
	std::setlocale(LC_CTYPE, "");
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

// Whether the terminal has whole lines typed ahead, and how many bytes.
std::size_t
typed_ready()
{
	int ready = 0;
	if (ioctl(STDIN_FILENO, FIONREAD, &ready) != 0 || ready <= 0)
		return 0;
	return static_cast<std::size_t>(ready);
}

} // namespace

input_source
standard_input()
{
	static const input_source source = input_now();
	return source;
}

system_charset
system_says()
{
	static const system_charset system = system_now();
	return system;
}

std::size_t
take_typed_ahead(char *out, std::size_t room)
{
	if (standard_input() != input_source::terminal)
		return 0;
	// In line mode the terminal counts only whole lines, and a read
	// gives one of them at a time: neither ever waits.  What does not fit
	// in out is taken all the same, so that none of it reaches the shell.
	std::size_t kept = 0;
	char rest[256];
	for (std::size_t ready = typed_ready(); ready > 0;
	     ready = typed_ready()) {
		char *into = kept < room ? out + kept : rest;
		const std::size_t space = kept < room ? room - kept :
							sizeof rest;
		const ssize_t got = read(STDIN_FILENO, into,
		    ready < space ? ready : space);
		if (got <= 0)
			break;
		if (kept < room)
			kept += static_cast<std::size_t>(got);
	}
	return kept;
}

void
write_line(std::FILE *stream, const text_line &l)
{
	// The program's only thread writes: the stream's lock buys nothing.
	if (fwrite_unlocked(l.bytes, 1, l.len, stream) != l.len)
		remember_write_error(stream, errno);
}

int
flush_lines(std::FILE *stream)
{
	return flush_stream(stream, write_error_of(stream));
}

bool
is_control_byte(unsigned char byte)
{
	static_cast<void>(system_says()); // the locale, set
	if (MB_CUR_MAX != 1)
		return false;
	const auto c = static_cast<char>(byte);
	std::mbstate_t state{};
	wchar_t wide = 0;
	const std::size_t n = std::mbrtowc(&wide, &c, 1, &state);
	return n == 1 && std::iswcntrl(static_cast<std::wint_t>(wide)) != 0;
}

void
keep_own_window()
{
	// A terminal outlives the programs run in it.
}
