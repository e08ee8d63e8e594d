// Text on Windows: the user's character set is a code page, the console's
// or the system's, and a line reaches a console as the characters it is.
#include <cerrno>
#include <cwchar>
#include <io.h>
#include <windows.h>

#include "encoding.h"
#include "text.h"

namespace {

bool utf8_declared = false;

bool
is_console(HANDLE handle)
{
	DWORD mode = 0;
	return GetConsoleMode(handle, &mode) != 0;
}

// A code page as the rules on bytes take it.
code_page
code_page_of(UINT number)
{
	code_page cp{number, {}};
	CPINFO info{};
	if (GetCPInfo(number, &info) != 0 && info.MaxCharSize == 2)
		for (std::size_t i = 0; i < sizeof cp.lead_bytes; ++i)
			cp.lead_bytes[i] = info.LeadByte[i];
	return cp;
}

// Where names come from: typed at the console, in its input code page,
// which is certain; or read from a file or a pipe, whose encoding the
// system's ANSI code page only guesses.  Read on the first cut only.
struct name_source {
	bool read = false;
	bool console = false;
	code_page cp{};
};
name_source source;

const name_source &
name_source_now()
{
	if (!source.read) {
		source.console = is_console(GetStdHandle(STD_INPUT_HANDLE));
		source.cp = code_page_of(
		    source.console ? GetConsoleCP() : GetACP());
		source.read = true;
	}
	return source;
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

// Shows a line at a console as the characters its bytes are in the
// console's output code page, or in UTF-8 if the input declared itself
// so.  A character at a time, so that a byte that is not valid there
// shows as U+FFFD and spoils nothing after it.
bool
write_console(HANDLE console, const text_line &l)
{
	const code_page cp = code_page_of(
	    utf8_declared ? CP_UTF8 : GetConsoleOutputCP());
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
		std::size_t step = code_page_length(cp, l.bytes + i, l.len - i);
		const int got = MultiByteToWideChar(cp.number,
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
character_cut(const char *b, std::size_t len, std::size_t limit, bool more)
{
	std::size_t n = 0;
	if (utf8_declared && utf8_cut(b, len, limit, more, &n))
		return n;
	const name_source &from = name_source_now();
	if (!from.console && utf8_cut(b, len, limit, more, &n))
		return n;
	return code_page_cut(from.cp, b, len, limit, more);
}

void
declare_utf8_input(bool declared)
{
	utf8_declared = declared;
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
