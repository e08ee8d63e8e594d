// Composed lines and the write errors they meet, alike on every platform.
#include "text.h"

#include <bit>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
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
add_piece(text_line *l, const text_line &piece)
{
	const std::size_t from = l->len;
	add(l, piece.bytes, piece.len);
	// No message quotes more than two (test_catalog.cpp).
	if (l->piece_count < 2) // GCOVR_EXCL_BR_LINE
		l->pieces[l->piece_count++] = {from, l->len, piece.in};
}

void
add_number(text_line *l, long long n)
{
	// The digits from the last, of the magnitude as unsigned, which
	// holds that of the most negative number too.
	char digits[24];
	std::size_t at = sizeof digits;
	auto magnitude = static_cast<unsigned long long>(n);
	if (n < 0)
		magnitude = 0 - magnitude;
	do {
		digits[--at] = static_cast<char>('0' + magnitude % 10);
		magnitude /= 10;
	} while (magnitude != 0);
	if (n < 0)
		digits[--at] = '-';
	add(l, digits + at, sizeof digits - at);
}

void
add_two_decimals(text_line *l, double v)
{
	// v is m * 2^e exactly, m of 53 bits at most; 100 * m fits in 64
	// bits, so hundredths = 100 * m * 2^e is had exactly, and rounded
	// to the nearest whole, a half to even, as printf rounds the exact
	// value.  From 2^52 on (and for infinities and NaN) printf does it.
	const auto bits = std::bit_cast<std::uint64_t>(v);
	const auto field = static_cast<int>((bits >> 52) & 0x7ff);
	const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
	if (field >= 1023 + 52) {
		add_format(l, "%.2f", v);
		return;
	}
	const std::uint64_t m = field == 0 ?
	    fraction :
	    fraction | (std::uint64_t{1} << 52);
	const int e = (field == 0 ? 1 : field) - 1075; // below 0
	const std::uint64_t scaled = 100 * m;
	std::uint64_t hundredths = 0;
	// From 2^-61 down the value is under half a hundredth, as 100 * m
	// is under 2^60.
	if (e > -61) {
		const int right = -e;
		hundredths = scaled >> right;
		const std::uint64_t rest = scaled &
		    ((std::uint64_t{1} << right) - 1);
		const std::uint64_t half = std::uint64_t{1} << (right - 1);
		if (rest > half || (rest == half && (hundredths & 1) != 0))
			++hundredths;
	}
	// printf keeps the sign of a negative value that rounds to zero.
	if ((bits >> 63) != 0)
		add(l, "-");
	add_number(l, static_cast<long long>(hundredths / 100));
	const auto cents = static_cast<int>(hundredths % 100);
	const char decimals[] = {'.', static_cast<char>('0' + cents / 10),
	    static_cast<char>('0' + cents % 10)};
	add(l, decimals, sizeof decimals);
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
