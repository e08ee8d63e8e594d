// The tokenizer: bytes to tokens and numbers, the byte order mark.
#include "tokens.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "encoding.h"
#include "text.h"

namespace {

// What a Ctrl-Z byte just read is: the very last byte of the input is the
// old end-of-file mark and means nothing, so EOF; anywhere else it is a
// byte like any other, on every system alike, and the byte after it is
// put back.
[[gnu::noinline]] int
after_end_of_file_mark(token_input *in)
{
	const int after = next_byte(in->in);
	if (after == EOF && !read_failed(in->in))
		return EOF;
	if (after != EOF)
		put_back(after, in->in);
	return end_of_file_mark;
}

// The next byte inside a token, where a Ctrl-Z byte may end the input.
int
take(token_input *in)
{
	const int c = next_byte(in->in);
	return c != end_of_file_mark ? c : after_end_of_file_mark(in);
}

// Counts the line a byte of white space ends, if it ends one, and notes
// a tab that follows a tab with nothing but blanks between them.  A blank,
// the most common, changes nothing but the last byte.  One copy, called,
// so that each of its ways is one that the tests take.
[[gnu::noinline]] void
note_space(token_input *in, int c)
{
	if (c == '\t') {
		if (in->tab_open) {
			in->empty_cell = true;
			in->cell_line = in->line;
		}
		in->tab_open = true;
	} else if (c != ' ') {
		in->tab_open = false;
		if (c == '\r' || (c == '\n' && in->last != '\r'))
			++in->line;
	}
	in->last = c;
}

// Skips white space; returns the byte after it, which may be a Ctrl-Z
// byte that ends the input, for the scan to look at where a token could
// not start with it anyway, and sets seen's line to where that byte is.
// The white space between two tokens starts with the byte that ended the
// first, which its scan took.  Inline, as the reading of the bytes in a
// token, since every byte of white space passes here.
[[gnu::always_inline]] inline int
skip_space(token_input *in, token *seen)
{
	std::FILE *const from = in->in;
	int c = next_byte(from);
	in->empty_cell = false;
	while (is_space(c)) {
		note_space(in, c);
		c = next_byte(from);
	}
	seen->line = in->line;
	if (c != EOF) {
		in->last = c;
		in->tab_open = false;
	}
	return c;
}

// Keeps a byte of a token, as far as a message shows it.
void
keep_byte(token *t, int c)
{
	if (t->len < sizeof t->bytes)
		t->bytes[t->len++] = static_cast<char>(c);
	else
		t->more = true;
}

// keep_byte for a byte that may be NUL, which is noted wherever it comes.
void
keep(token *t, int c)
{
	if (c == 0)
		t->nul = true;
	keep_byte(t, c);
}

// Whether c, the byte a scan stopped at, is a read that failed, which is
// never where a token ends; t then keeps the errno.  Asked only at EOF,
// which ends most runs once, so that reading costs nothing more.
bool
read_fault(int c, token_input *in, token *t)
{
	if (c != EOF || !read_failed(in->in))
		return false;
	t->error = errno;
	return true;
}

// What a scan that stopped at byte c gives: status, or a read error
// where c is a read that failed, or nul where the token holds a NUL byte.
scan_status
ending(int c, token_input *in, token *t, scan_status status)
{
	t->stop = c;
	if (is_space(c))
		note_space(in, c);
	if (read_fault(c, in, t))
		return scan_status::read_error;
	if (c == EOF)
		in->ended_mid_line = in->last != '\n' && in->last != '\r';
	return t->nul ? scan_status::nul : status;
}

// A failure on the token whose bytes so far seen holds, c the byte after
// them: the rest of the token is read as far as a message shows it.
scan_status
failed_token(int c, token_input *in, token *seen, scan_status status)
{
	while (c != EOF && !is_space(c)) {
		keep(seen, c);
		if (seen->more)
			break;
		c = take(in);
	}
	return ending(c, in, seen, status);
}

// Keeps the digits of a number read so far, which were counted rather than
// kept, since most numbers are read well and no message shows them: digits
// of them, the last magnitude, after leading zeros.
void
keep_digits(token *seen, std::size_t digits, std::int64_t magnitude)
{
	char reversed[20];
	std::size_t n = 0;
	for (; magnitude > 0; magnitude /= 10)
		reversed[n++] = static_cast<char>('0' + magnitude % 10);
	for (std::size_t zeros = digits - n; zeros > 0; --zeros)
		keep_byte(seen, '0');
	while (n > 0)
		keep_byte(seen, reversed[--n]);
}

// A number's sign, or the byte skip_space stopped at, followed by no
// digit.  Without a sign, that byte may be the old end-of-file mark.
scan_status
no_digits(int c, token_input *in, token *seen)
{
	if (c == end_of_file_mark && seen->len == 0 &&
	    (c = after_end_of_file_mark(in)) == EOF)
		return ending(c, in, seen, scan_status::end);
	return failed_token(c, in, seen, scan_status::not_number);
}

// Whether byte c, glued to a number's digits, makes it another number
// rather than starting a name: a decimal point or comma, the separator
// of a list (101,Ann), a range's or a date's (2023-01).
inline bool
goes_on_as_number(int c)
{
	return c == '.' || c == ',' || c == '-' || c == '/';
}

// What byte c, the first after a number's digits, makes of the number:
// white space or the end of the input end it; anything else glued to it
// makes one that must be whole not so, and starts the name after a
// student number (12Ann), unless it makes that another number.
inline scan_status
number_end(int c, token_input *in, token *seen, bool whole)
{
	if (is_space(c)) {
		note_space(in, c);
		return scan_status::ok;
	}
	if (c == EOF)
		return ending(c, in, seen, scan_status::ok);
	// The number is the last token, and the mark the last byte.
	if (c == end_of_file_mark && after_end_of_file_mark(in) == EOF)
		return scan_status::ok;
	if (whole || c == 0 || goes_on_as_number(c))
		return failed_token(c, in, seen, scan_status::not_whole);
	// A Ctrl-Z byte glued so put back the byte after it, which leaves
	// room for no other.
	if (c == end_of_file_mark)
		in->left = c;
	else
		put_back(c, in->in);
	in->glued = true;
	return scan_status::ok;
}

} // namespace

scan_status
skip_byte_order_mark(token_input *in, token *seen, bool *utf8)
{
	*utf8 = false;
	seen->line = in->line;
	int c = next_byte(in->in);
	const char *const mark = c == 0xef ? "\xef\xbb\xbf" :
	    c == 0xff                      ? "\xff\xfe" :
	    c == 0xfe                      ? "\xfe\xff" :
					     nullptr;
	if (mark == nullptr) {
		// The common case: one byte read, and put back for the count.
		if (c != EOF)
			put_back(c, in->in);
		return read_fault(c, in, seen) ? scan_status::read_error :
						 scan_status::ok;
	}
	const std::size_t size = std::strlen(mark);
	keep(seen, c);
	while (seen->len < size) {
		c = take(in);
		if (c != static_cast<unsigned char>(mark[seen->len]))
			break;
		keep(seen, c);
	}
	if (read_fault(c, in, seen))
		return scan_status::read_error;
	if (seen->len == size && mark[0] == '\xef') {
		*utf8 = true;
		return scan_status::ok;
	}
	if (seen->len == size)
		return scan_status::utf16;
	// No mark, but the start of a token that is no number.
	return failed_token(c, in, seen, scan_status::not_number);
}

scan_status
scan_number(token_input *in, int *value, token *seen, bool whole)
{
	in->glued = false;
	in->leading_zero = false;
	int c = skip_space(in, seen);
	if (c == EOF)
		return ending(c, in, seen, scan_status::end);
	const bool negative = c == '-';
	if (c == '+' || c == '-') {
		keep(seen, c);
		c = take(in);
	}
	if (!is_digit(c))
		return no_digits(c, in, seen);
	// The magnitude of the most negative int is one more than that of
	// the most positive.
	const std::int64_t limit =
	    std::int64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
	std::int64_t magnitude = 0;
	std::size_t digits = 0;
	const int first = c;
	std::FILE *const from = in->in;
	do {
		++digits;
		magnitude = magnitude * 10 + (c - '0');
		if (magnitude > limit) {
			keep_digits(seen, digits, magnitude);
			return failed_token(take(in), in, seen,
			    scan_status::out_of_range);
		}
		c = next_byte(from);
	} while (is_digit(c));
	in->leading_zero = first == '0' && digits > 1;
	// For a message.
	if (in->leading_zero || (c != EOF && !is_space(c)))
		keep_digits(seen, digits, magnitude);
	const scan_status status = number_end(c, in, seen, whole);
	if (status == scan_status::ok)
		*value = static_cast<int>(negative ? -magnitude : magnitude);
	return status;
}

scan_status
scan_token(token_input *in, token *seen)
{
	// A Ctrl-Z byte glued to a student number starts the name; the byte
	// after it is put back already.
	int c = in->left != no_byte ? std::exchange(in->left, no_byte) :
				      skip_space(in, seen);
	seen->line = in->line;
	if (c == end_of_file_mark)
		c = after_end_of_file_mark(in);
	if (c == EOF)
		return ending(c, in, seen, scan_status::end);
	// The whole token is read, however long; only its start is kept.
	// (A Ctrl-Z byte at its end, where the input ends, stays a byte of
	// it: a token there is no name of a record read whole, and no byte
	// of what follows the records is read past their first token.)
	std::FILE *const from = in->in;
	int bits = 0;
	bool control = false;
	do {
		keep(seen, c);
		bits |= c;
		control |= is_ascii_control(c);
		c = next_byte(from);
	} while (c != EOF && !is_space(c));
	seen->beyond_ascii = bits >= 0x80;
	seen->control = control;
	return ending(c, in, seen, scan_status::ok);
}

bool
first_token(token_input *in, const char *bytes, std::size_t len, bool past_line,
    token *seen)
{
	const auto byte = [bytes](std::size_t i) {
		return static_cast<unsigned char>(bytes[i]);
	};
	std::size_t i = 0;
	bool past = !past_line;
	for (; i < len && (!past || is_space(byte(i))); ++i) {
		past = past || byte(i) == '\n' || byte(i) == '\r';
		if (is_space(byte(i)))
			note_space(in, byte(i));
		else
			in->last = byte(i);
	}
	if (i == len)
		return false;
	seen->line = in->line;
	for (; i < len && !is_space(byte(i)); ++i)
		keep(seen, byte(i));
	return true;
}

bool
token_follows_on_line(token_input *in, int budget_ms)
{
	// The blanks start with the byte that ended the last token.
	int c = in->last;
	bool read = false;
	while ((c == ' ' || c == '\t') && byte_arrives(in->in, &budget_ms)) {
		c = next_byte(in->in);
		read = true;
	}
	if (!read || c == EOF)
		return false;
	put_back(c, in->in);
	return !is_space(c);
}
