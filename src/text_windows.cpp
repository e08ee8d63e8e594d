// Text on Windows: the user's character set is a code page, the console's
// or the system's, and a line reaches a console as the characters it is.
#include <cerrno>
#include <cwchar>
#include <io.h>
#include <windows.h>

#include "roster_encoding.h"
#include "text.h"
#include "typed.h"

namespace {

bool
is_console(HANDLE handle)
{
	DWORD mode = 0;
	return GetConsoleMode(handle, &mode) != 0;
}

// The handle under a stream.
HANDLE
handle_of(std::FILE *stream)
{
	const intptr_t handle = _get_osfhandle(_fileno(stream));
	// The C runtime gives the handle as an intptr_t, which only a cast
	// turns back into the HANDLE that it is.
	// NOLINTNEXTLINE(performance-no-int-to-ptr,cppcoreguidelines-pro-type-reinterpret-cast)
	return reinterpret_cast<HANDLE>(handle);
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

// Whether Windows has a code page: GetCPInfo, which the program imports
// anyway, says so as well as IsValidCodePage.
bool
has_code_page(unsigned number)
{
	CPINFO info{};
	return GetCPInfo(number, &info) != 0;
}

// Whether standard input is a console, and the code page of what is read:
// the console's input code page, or the system's ANSI code page, which
// only guesses at a file's, each as taken_code_page takes it.  Read once,
// at the first read of the input or the first line shown: what is typed
// becomes bytes of it and is shown in it for the whole run, whatever the
// output code page is and whatever another process's chcp does meanwhile.
struct standard_input {
	bool read = false;
	bool console = false;
	code_page cp{};
};
standard_input source;

const standard_input &
input_now()
{
	if (!source.read) {
		source.console = is_console(GetStdHandle(STD_INPUT_HANDLE));
		source.cp = code_page_of(
		    taken_code_page(source.console ? GetConsoleCP() : GetACP(),
			has_code_page));
		source.read = true;
	}
	return source;
}

// The console that stream writes to, or nullptr if it is not one.
HANDLE
console_of(std::FILE *stream)
{
	HANDLE handle = handle_of(stream);
	if (handle == INVALID_HANDLE_VALUE || !is_console(handle))
		return nullptr;
	return handle;
}

// The code page a line shown at a console is taken in: see write_line.
code_page
shown_code_page()
{
	const charset cs = roster_charset(&this_roster);
	if (cs.is == charset::kind::utf8)
		return code_page_of(CP_UTF8);
	return cs.is == charset::kind::code_page ||
		cs.is == charset::kind::one_byte ?
	    cs.cp :
	    this_roster.system.own.cp;
}

// Standard input when it is a console, read as the characters typed and
// turned into bytes of the console's input code page, as the reader
// takes them.  The console's own byte reading (ReadFile, and so the C
// runtime's) loses them on some hosts: every character beyond ASCII, at
// code page 65001 before Windows 11's console.
constexpr DWORD read_units = 256;
struct console_input {
	typed_input typed;
	// At most four bytes a unit: GB18030 gives four for some characters
	// of one unit.
	char bytes[4 * (read_units + 1)]{};
	std::size_t at = 0;
	std::size_t len = 0;
	bool failed = false;
};
console_input typed_in;

bool
reads_console(const std::FILE *in)
{
	return in == stdin && input_now().console;
}

// Reads the console until it gives bytes or ends; false at the end or on
// a failure, which sets errno.  A read that fails and characters that do
// not become bytes are alike a read error: what was typed is lost.
bool
read_console()
{
	HANDLE console = GetStdHandle(STD_INPUT_HANDLE);
	while (!typed_in.typed.ended && !typed_in.failed) {
		wchar_t units[read_units];
		DWORD got = 0;
		SetLastError(ERROR_SUCCESS);
		const bool read = ReadConsoleW(console, units, read_units, &got,
				      nullptr) != 0;
		const bool aborted = GetLastError() == ERROR_OPERATION_ABORTED;
		// Ctrl-C: the console's handler ends the program; should it
		// be ignored, the read goes on.
		if (read && got == 0 && aborted) {
			Sleep(100); // GCOVR_EXCL_LINE: wine breaks off no read
			continue;   // GCOVR_EXCL_LINE: as above
		}
		std::size_t len = invalid;
		if (read) {
			wchar_t taken[read_units + 1];
			const std::size_t n = take_typed(&typed_in.typed, units,
			    got, taken);
			len = console_bytes(input_now().cp.number, taken, n,
			    typed_in.bytes, sizeof typed_in.bytes);
		}
		typed_in.failed = len == invalid;
		typed_in.len = typed_in.failed ? 0 : len;
		typed_in.at = 0;
		if (typed_in.len > 0)
			return true;
	}
	if (typed_in.failed)
		errno = EIO;
	return false;
}

// Shows a line at a console as the characters its bytes are in the code
// page it is shown in (shown_code_page).  A character at a time, so that
// a byte that is not valid there shows as U+FFFD and spoils nothing after
// it.
bool
write_console(HANDLE console, const text_line &l)
{
	const code_page cp = shown_code_page();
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
console_bytes(unsigned cp, const wchar_t *units, std::size_t n, char *out,
    std::size_t room)
{
	if (n == 0)
		return 0;
	const int got = WideCharToMultiByte(cp, 0, units, static_cast<int>(n),
	    out, static_cast<int>(room), nullptr, nullptr);
	return got > 0 ? static_cast<std::size_t>(got) : invalid;
}

int
next_byte(std::FILE *in)
{
	if (!reads_console(in))
		return _getc_nolock(in);
	if (typed_in.at == typed_in.len && !read_console())
		return EOF;
	return static_cast<unsigned char>(typed_in.bytes[typed_in.at++]);
}

void
put_back(int c, std::FILE *in)
{
	if (reads_console(in))
		--typed_in.at; // the byte just read is still there
	else
		std::ungetc(c, in);
}

bool
read_failed(std::FILE *in)
{
	return reads_console(in) ? typed_in.failed : std::ferror(in) != 0;
}

system_charset
system_says()
{
	const standard_input &in = input_now();
	return {{charset::kind::code_page, in.cp}, in.console};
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
		console_failed[fd] = true; // GCOVR_EXCL_LINE: wine fails none
}

bool
flush_lines(std::FILE *stream)
{
	if (!flush_stream(stream))
		return false;
	const int fd = _fileno(stream);
	if (fd >= 0 && fd < 3 && console_failed[fd]) {
		errno = EIO;  // GCOVR_EXCL_LINE: as in write_line
		return false; // GCOVR_EXCL_LINE: as in write_line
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
