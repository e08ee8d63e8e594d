#include "text.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>

#ifdef _WIN32
#include <cerrno>
#include <io.h>
#include <windows.h>
#else
#include <clocale>
#include <cstdlib>
#endif

namespace {

bool
is_gbk_lead(unsigned char b)
{
	return b >= 0x81 && b <= 0xfe;
}

// The longest prefix of b[0..len) of at most limit bytes that does not
// split a double-byte character, one whose first byte is_lead says leads
// a pair.  Pairs are counted from the start: a trail byte can look like a
// lead.
template <typename Lead>
std::size_t
double_byte_cut(const char *b, std::size_t len, std::size_t limit, Lead is_lead)
{
	std::size_t n = 0;
	while (n < len) {
		const bool pair = is_lead(static_cast<unsigned char>(b[n]));
		const std::size_t step = pair ? 2 : 1;
		if (n + step > limit)
			break;
		n += step;
	}
	return n;
}

// The cut of GBK, the character set the program was made for: a byte
// 0x81-0xFE and the byte after it make one character.
std::size_t
gbk_cut(const char *b, std::size_t len, std::size_t limit)
{
	return double_byte_cut(b, len, limit, is_gbk_lead);
}

// What a decoder of a multibyte character set says of the bytes at the
// start of a text, as the C library's mbrlen does: how many of them the
// first character takes, or one of these.
constexpr auto invalid = static_cast<std::size_t>(-1);
constexpr auto incomplete = static_cast<std::size_t>(-2);

// Like gbk_cut, in a multibyte character set whose decoder,
// length(at, n), says how many bytes the character at at[0..n) takes:
// sets *cut and returns true if b[0..len) is made of valid characters of
// it.
template <typename Length>
bool
decoded_cut(const char *b, std::size_t len, std::size_t limit, bool more,
    Length length, std::size_t *cut)
{
	std::size_t n = 0;
	*cut = 0;
	while (n < len) {
		std::size_t step = length(b + n, len - n);
		if (step == incomplete && more)
			break;
		if (step == invalid || step == incomplete)
			return false;
		if (step == 0) // a NUL byte
			step = 1;
		n += step;
		if (n <= limit)
			*cut = n;
	}
	return true;
}

// Writes out what stream still buffers, and says whether every write to
// it succeeded.  A write that failed earlier left the error flag and its
// errno; the flush writes out what is still buffered, or fails with an
// errno of its own.
bool
flush_stream(std::FILE *stream)
{
	const bool failed_before = std::ferror(stream) != 0;
	return std::fflush(stream) == 0 && !failed_before;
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
	// vsnprintf fails on a wide string that has no bytes in the locale;
	// on success it keeps a byte for its terminating NUL, which is not
	// part of the line.
	if (n < 0)
		return;
	const auto wrote = static_cast<std::size_t>(n);
	l->len += wrote < room ? wrote : room - 1;
}

#ifdef _WIN32

namespace {

// The bytes of the UTF-8 character at b[0..len): 1 to 4, or invalid, or
// incomplete if the bytes end inside a character.  Overlong forms,
// surrogates and code points past U+10FFFF are not characters.
std::size_t
utf8_length(const char *b, std::size_t len)
{
	const auto lead = static_cast<unsigned char>(b[0]);
	std::size_t need = 0;
	unsigned char low = 0x80; // the range of the second byte
	unsigned char high = 0xbf;
	if (lead < 0x80)
		return 1;
	if (lead >= 0xc2 && lead <= 0xdf) {
		need = 2;
	} else if (lead >= 0xe0 && lead <= 0xef) {
		need = 3;
		if (lead == 0xe0)
			low = 0xa0;
		else if (lead == 0xed)
			high = 0x9f;
	} else if (lead >= 0xf0 && lead <= 0xf4) {
		need = 4;
		if (lead == 0xf0)
			low = 0x90;
		else if (lead == 0xf4)
			high = 0x8f;
	} else {
		return invalid;
	}
	for (std::size_t i = 1; i < need; ++i) {
		if (i == len)
			return incomplete;
		const auto c = static_cast<unsigned char>(b[i]);
		if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xbf))
			return invalid;
	}
	return need;
}

bool
double_byte(UINT code_page)
{
	CPINFO info{};
	return GetCPInfo(code_page, &info) != 0 && info.MaxCharSize == 2;
}

bool
is_console(HANDLE handle)
{
	DWORD mode = 0;
	return GetConsoleMode(handle, &mode) != 0;
}

// Where a name comes from: typed at the console, in its input code page,
// or read from a file or a pipe, in the system's ANSI code page.  Read on
// the first cut only.
UINT user_code_page = 0;

UINT
input_code_page()
{
	if (user_code_page == 0) {
		if (is_console(GetStdHandle(STD_INPUT_HANDLE)))
			user_code_page = GetConsoleCP();
		else
			user_code_page = GetACP();
	}
	return user_code_page;
}

// The console that stream writes to, or nullptr if it is not one.
HANDLE
console_of(std::FILE *stream)
{
	const auto handle = reinterpret_cast<HANDLE>(
	    _get_osfhandle(_fileno(stream)));
	if (handle == INVALID_HANDLE_VALUE || !is_console(handle))
		return nullptr;
	return handle;
}

// The bytes of the character at b[0..len) in a code page, for converting
// a character at a time.
std::size_t
char_length(UINT code_page, bool pairs, const char *b, std::size_t len)
{
	if (code_page == CP_UTF8) {
		const std::size_t n = utf8_length(b, len);
		return n == invalid || n == incomplete ? 1 : n;
	}
	if (pairs && len > 1 &&
	    IsDBCSLeadByteEx(code_page, static_cast<BYTE>(b[0])) != 0)
		return 2;
	return 1;
}

// Shows a line at a console as the characters its bytes are in the
// console's output code page.  A character at a time, so that a byte that
// is not valid there shows as U+FFFD and spoils nothing after it.
bool
write_console(HANDLE console, const text_line &l)
{
	const UINT code_page = GetConsoleOutputCP();
	const bool pairs = double_byte(code_page);
	// No byte gives more than two UTF-16 units: a line feed gives CR LF,
	// a character of four bytes a surrogate pair.
	wchar_t wide[2 * sizeof l.bytes];
	int n = 0;
	std::size_t i = 0;
	while (i < l.len) {
		if (l.bytes[i] == '\n') {
			wide[n++] = L'\r';
			wide[n++] = L'\n';
			++i;
			continue;
		}
		std::size_t step = char_length(code_page, pairs, l.bytes + i,
		    l.len - i);
		const int got = MultiByteToWideChar(code_page,
		    MB_ERR_INVALID_CHARS, l.bytes + i, static_cast<int>(step),
		    wide + n, 2);
		if (got > 0) {
			n += got;
		} else {
			wide[n++] = 0xfffd;
			step = 1;
		}
		i += step;
	}
	const auto count = static_cast<DWORD>(n);
	DWORD written = 0;
	return WriteConsoleW(console, wide, count, &written, nullptr) != 0 &&
	    written == count;
}

// Console writes that failed, by file descriptor: they leave no mark on
// the stream.
bool console_failed[3];

} // namespace

std::size_t
code_page_cut(unsigned code_page, const char *b, std::size_t len,
    std::size_t limit, bool more)
{
	std::size_t n = 0;
	if (code_page == CP_UTF8 &&
	    decoded_cut(b, len, limit, more, utf8_length, &n))
		return n;
	if (double_byte(code_page))
		return double_byte_cut(b, len, limit,
		    [code_page](unsigned char c) {
			    return IsDBCSLeadByteEx(code_page, c) != 0;
		    });
	return gbk_cut(b, len, limit);
}

std::size_t
character_cut(const char *b, std::size_t len, std::size_t limit, bool more)
{
	return code_page_cut(input_code_page(), b, len, limit, more);
}

void
write_line(std::FILE *stream, const text_line &l)
{
	HANDLE console = console_of(stream);
	if (console == nullptr) {
		std::fwrite(l.bytes, 1, l.len, stream);
		return;
	}
	const int fd = _fileno(stream);
	if (!write_console(console, l) && fd >= 0 && fd < 3)
		console_failed[fd] = true;
}

bool
flush_lines(std::FILE *stream)
{
	if (!flush_stream(stream))
		return false;
	const int fd = _fileno(stream);
	if (fd >= 0 && fd < 3 && console_failed[fd]) {
		errno = EIO;
		return false;
	}
	return true;
}

void
keep_own_window()
{
	// Only the program is attached to the console: nothing, not even a
	// shell, will show what it wrote once it ends.
	const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
	DWORD processes[2];
	if (!is_console(in) || console_of(stdout) == nullptr ||
	    GetConsoleProcessList(processes, 2) != 1)
		return;
	text_line l;
	add(&l, "Press Enter to close this window.\n");
	write_line(stderr, l);
	// What was typed before the question is not its answer.
	FlushConsoleInputBuffer(in);
	wchar_t typed[64];
	DWORD got = 0;
	while (ReadConsoleW(in, typed, 64, &got, nullptr) != 0 && got > 0)
		if (std::wmemchr(typed, L'\r', got) != nullptr ||
		    std::wmemchr(typed, L'\n', got) != nullptr)
			return;
}

#else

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

} // namespace

std::size_t
character_cut(const char *b, std::size_t len, std::size_t limit, bool more)
{
	std::mbstate_t state{};
	const auto length = [&state](const char *at, std::size_t n) {
		return std::mbrlen(at, n, &state);
	};
	std::size_t n = 0;
	if (multibyte_charset() && decoded_cut(b, len, limit, more, length, &n))
		return n;
	return gbk_cut(b, len, limit);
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

#endif
