// Composed lines and the write errors they meet, alike on every platform.
#include "text.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {

// The errno of the first write that failed, by standard stream: what a
// later call does to errno must not change the cause a message names.
int write_errors[3];

int *
write_error_slot(const std::FILE *stream)
{
	if (stream == stdout)
		return &write_errors[1];
	if (stream == stderr)
		return &write_errors[2];
	return nullptr;
}

} // namespace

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
	// vsnprintf fails only on a conversion that has no bytes, which none
	// of the program's formats has; on success it keeps a byte for its
	// terminating NUL, which is not part of the line.
	if (n < 0)
		return;
	const auto wrote = static_cast<std::size_t>(n);
	l->len += wrote < room ? wrote : room - 1;
}

void
remember_write_error(std::FILE *stream, int error)
{
	int *slot = write_error_slot(stream);
	// GCOVR_EXCL_BR_START: the program writes to no other stream
	if (slot != nullptr && *slot == 0)
		*slot = error;
	// GCOVR_EXCL_BR_STOP
}

int
write_error_of(std::FILE *stream)
{
	const int *slot = write_error_slot(stream);
	return slot != nullptr ? *slot : 0;
}

int
flush_stream(std::FILE *stream)
{
	// A write that failed earlier left the stream's error flag, and its
	// cause was remembered; the flush writes out what is still buffered,
	// or fails with a cause of its own.  The first failure is the one
	// named.  Where the flag was set by a write that write_line did not
	// make (the program makes none; a test may), errno is the best guess
	// there is.
	const int unseen = errno;
	const bool failed_before = stream_failed(stream);
	if (std::fflush(stream) != 0)
		remember_write_error(stream, errno);
	// GCOVR_EXCL_BR_START: a failed write sets errno
	if (failed_before)
		remember_write_error(stream, unseen != 0 ? unseen : EIO);
	// GCOVR_EXCL_BR_STOP
	return write_error_of(stream);
}
