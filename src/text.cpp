// Composed lines and the write errors they meet, alike on every platform.
#include "text.h"

#include <bit>
#include <cerrno>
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
add_average(text_line *l, double avg)
{
	// avg is a sum of three 32-bit marks over 3.0, |sum| < 2^33, and
	// x = 3 * |avg| lies within 2^-19 of |sum|: the sum comes back
	// exactly as x rounded to the nearest whole, in integers from x's
	// bits, m * 2^-shift, with no libm.  Below 2^34, shift is 19 or
	// more; 0 (of either sign) and anything below a half round to 0.
	// With u = |sum| = 3k + r, the quotient's hundredths are 100k + 0,
	// 33.3... or 66.6...: (100u + 1) / 3 in integers is 100k, 100k + 33
	// or 100k + 67, printf's %.2f rounding, which meets no tie.  A sum
	// of 0 gives +0.0, so a minus sign comes only with a negative sum.
	const bool negative = avg < 0;
	const auto bits = std::bit_cast<std::uint64_t>(3.0 * avg) &
	    ~(std::uint64_t{1} << 63);
	const int shift = 1075 - static_cast<int>(bits >> 52);
	const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) |
	    (std::uint64_t{1} << 52);
	const std::uint64_t u = shift > 53 ?
	    0 :
	    (m + (std::uint64_t{1} << (shift - 1))) >> shift;
	const std::uint64_t hundredths = (100 * u + 1) / 3;
	if (negative)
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

void
write_aside(std::FILE *stream, const text_line &l)
{
	int none = 0;
	int *slot = write_error_slot(stream);
	// GCOVR_EXCL_BR_START: the program writes aside to standard error
	// alone, whose writes fail before a prompt only where Ctrl-D's line
	// feed did
	int &error = slot != nullptr ? *slot : none;
	const int before = error;
	write_line(stream, l);
	error = before;
	if (before == 0)
		std::clearerr(stream);
	// GCOVR_EXCL_BR_STOP
}

int
flush_lines(std::FILE *stream)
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
