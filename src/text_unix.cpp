// Text on Unix-like systems: the user's character set is the locale's,
// and a line goes to its stream as the bytes it is.
#include <clocale>
#include <cstdlib>
#include <cwchar>

#include "encoding.h"
#include "text.h"

namespace {

// Whether the user's character set has characters of more than one byte.
// LC_NUMERIC is left alone, so the report keeps its full stop.
enum class charset { unread, single_byte, multibyte };
charset user_charset = charset::unread;

bool
multibyte_charset()
{
	if (user_charset == charset::unread) {
		std::setlocale(LC_CTYPE, "");
		user_charset = MB_CUR_MAX > 1 ? charset::multibyte :
						charset::single_byte;
	}
	return user_charset == charset::multibyte;
}

// The cut in the locale's multibyte character set, if the bytes are
// valid in it.
bool
locale_cut(const char *b, std::size_t len, std::size_t limit, bool more,
    std::size_t *cut)
{
	std::mbstate_t state{};
	const auto length = [&state](const char *at, std::size_t n) {
		return std::mbrlen(at, n, &state);
	};
	return decoded_cut(b, len, limit, more, length, cut);
}

} // namespace

std::size_t
user_charset_cut(const char *b, std::size_t len, std::size_t limit, bool more)
{
	std::size_t n = 0;
	// A single-byte locale (C, POSIX, Latin-1) is as often no choice
	// at all, as where no locale is set: it cannot say what a roster in
	// UTF-8 or GB18030 is.
	if (multibyte_charset() && locale_cut(b, len, limit, more, &n))
		return n;
	if (utf8_cut(b, len, limit, more, &n))
		return n;
	return gb18030_cut(b, len, limit);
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
