#include "text.h"

#include <cstdarg>
#include <cstring>

void
add(text_line *l, const char *bytes, std::size_t n)
{
	const std::size_t room = sizeof l->bytes - l->len;
	if (n > room)
		n = room;
	std::memcpy(l->bytes + l->len, bytes, n);
	l->len += n;
}

void
add(text_line *l, const char *text)
{
	add(l, text, std::strlen(text));
}

void
add_format(text_line *l, const char *format, ...)
{
	const std::size_t room = sizeof l->bytes - l->len;
	if (room == 0)
		return;
	std::va_list args;
	va_start(args, format);
	const int n = std::vsnprintf(l->bytes + l->len, room, format, args);
	va_end(args);
	// vsnprintf fails on a wide string that has no bytes in the locale;
	// on success it keeps a byte for its terminating NUL, which is not
	// part of the line.
	if (n < 0)
		return;
	const auto wrote = static_cast<std::size_t>(n);
	l->len += wrote < room ? wrote : room - 1;
}

bool
flush_stream(std::FILE *stream)
{
	// A write that failed earlier left the error flag and its errno; the
	// flush writes out what is still buffered, or fails with an errno of
	// its own.
	const bool failed_before = std::ferror(stream) != 0;
	return std::fflush(stream) == 0 && !failed_before;
}
