#include "tokens.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "encoding.h"
#include "text.h"

namespace {

// Ctrl-Z, which old Windows programs put at the end of a text file.
constexpr int end_of_file_mark = 0x1a;

int
next(token_input *in)
{
	if (in->count > 0)
		return in->held[--in->count];
	return next_byte(in->in);
}

void
give_back(token_input *in, int c)
{
	in->held[in->count++] = c;
}

// The next byte.  A Ctrl-Z that is the very last byte of the input is the
// old end-of-file mark and means nothing; anywhere else it is a byte like
// any other, on every system alike.
int
take(token_input *in)
{
	const int c = next(in);
	if (c != end_of_file_mark)
		return c;
	const int after = next(in);
	if (after == EOF && !read_failed(in->in))
		return EOF;
	if (after != EOF)
		give_back(in, after);
	return c;
}

int
skip_space(token_input *in)
{
	int c = 0;
	do
		c = take(in);
	while (is_space(c));
	return c;
}

void
keep(token *t, int c)
{
	if (c == 0)
		t->nul = true;
	if (t->len < sizeof t->bytes)
		t->bytes[t->len++] = static_cast<char>(c);
	else
		t->more = true;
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
	if (read_fault(c, in, t))
		return scan_status::read_error;
	return t->nul ? scan_status::nul : status;
}

// Reads on through the token a scan failed on, as far as a message shows
// it.  Returns the byte it stopped at: EOF, white space, or the first one
// past what the message shows.
int
finish_token(token_input *in, token *t)
{
	int c = 0;
	while (!t->more) {
		c = take(in);
		if (c == EOF || is_space(c))
			break;
		keep(t, c);
	}
	return c;
}

// A failure on the token whose bytes so far seen holds, c the byte after
// them: the rest of the token is read for the message.
scan_status
failed_token(int c, token_input *in, token *seen, scan_status status)
{
	if (c != EOF && !is_space(c)) {
		keep(seen, c);
		c = finish_token(in, seen);
	}
	return ending(c, in, seen, status);
}

} // namespace

scan_status
skip_byte_order_mark(token_input *in, token *seen, bool *utf8)
{
	*seen = token{};
	*utf8 = false;
	int c = take(in);
	const char *mark = nullptr;
	switch (c) {
	case 0xef:
		mark = "\xef\xbb\xbf";
		break;
	case 0xff:
		mark = "\xff\xfe";
		break;
	case 0xfe:
		mark = "\xfe\xff";
		break;
	default:
		// The common case: one byte read, and given back.
		if (c != EOF)
			give_back(in, c);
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
	*seen = token{};
	int c = skip_space(in);
	if (c == EOF)
		return ending(c, in, seen, scan_status::end);
	const bool negative = c == '-';
	if (c == '+' || c == '-') {
		keep(seen, c);
		c = take(in);
	}
	if (!is_digit(c))
		return failed_token(c, in, seen, scan_status::not_number);
	// The magnitude of the most negative int is one more than that of
	// the most positive.
	const std::int64_t limit =
	    std::int64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
	std::int64_t magnitude = 0;
	bool fits = true;
	do {
		keep(seen, c);
		// Past the limit, the digits are only counted for the message.
		if (fits)
			magnitude = magnitude * 10 + (c - '0');
		fits = fits && magnitude <= limit;
		c = take(in);
	} while (is_digit(c) && !(seen->more && !fits));
	if (!fits)
		return failed_token(c, in, seen, scan_status::out_of_range);
	if (c == EOF || is_space(c)) {
		if (read_fault(c, in, seen))
			return scan_status::read_error;
	} else if (whole || c == 0) {
		return failed_token(c, in, seen, scan_status::not_whole);
	} else {
		// A byte glued to a student number (12Ann) starts the next
		// token.
		give_back(in, c);
	}
	*value = static_cast<int>(negative ? -magnitude : magnitude);
	return scan_status::ok;
}

scan_status
scan_token(token_input *in, token *seen)
{
	*seen = token{};
	int c = skip_space(in);
	if (c == EOF)
		return ending(c, in, seen, scan_status::end);
	// The whole token is read, however long; only its start is kept.
	do {
		keep(seen, c);
		c = take(in);
	} while (c != EOF && !is_space(c));
	return ending(c, in, seen, scan_status::ok);
}
