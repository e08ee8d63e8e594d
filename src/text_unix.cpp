// Text on Unix-like systems: the user's character set is the locale's,
// and a line goes to its stream as the bytes it is.
#include <clocale>
#include <cstdlib>
#include <unistd.h>

#include "roster_encoding.h"
#include "text.h"

system_charset
system_says()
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
	return {{charset::kind::locale}, isatty(STDIN_FILENO) != 0};
}

void
write_line(std::FILE *stream, const text_line &l)
{
	// The program's only thread writes: the stream's lock buys nothing.
	fwrite_unlocked(l.bytes, 1, l.len, stream);
}

bool
flush_lines(std::FILE *stream)
{
	return flush_stream(stream);
}

void
keep_own_window()
{
	// A terminal outlives the programs run in it.
}
