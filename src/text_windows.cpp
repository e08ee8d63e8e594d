// Text on Windows: the user's character set is a code page, the console's
// or the system's, and a line reaches a console as the characters it is.
#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <iterator>
#include <windows.h>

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

// What standard input is, and the code page of what is read: the
// console's input code page, or the system's ANSI code page, which only
// guesses at a file's, each as taken_code_page takes it.  Read once, at
// the first read of the input or the first line shown: what is typed
// becomes bytes of it and is shown in it for the whole run, whatever the
// output code page is and whatever another process's chcp does meanwhile.
struct standard_input_now {
	bool asked = false;
	input_source source = input_source::pipe;
	code_page cp{};
};
standard_input_now standard_in;

input_source
source_of(HANDLE in)
{
	if (is_console(in))
		return input_source::terminal;
	// A file is read as the bytes it holds, as on every other system:
	// text mode would end it at a Ctrl-Z byte and drop the CR of a line
	// end, which the reader takes as white space anyway.
	static_cast<void>(_setmode(_fileno(stdin), _O_BINARY));
	return GetFileType(in) == FILE_TYPE_DISK ? input_source::file :
						   input_source::pipe;
}

// Asked with a flag of its own: the guard of a static local, there for
// threads that this program never starts, would link in mingw-w64's
// threads library and its dozens of imports (tests/windows-reach.sh).
const standard_input_now &
input_now()
{
	if (!standard_in.asked) {
		standard_in.source = source_of(GetStdHandle(STD_INPUT_HANDLE));
		const bool console = standard_in.source ==
		    input_source::terminal;
		standard_in.cp = code_page_of(
		    taken_code_page(console ? GetConsoleCP() : GetACP(),
			has_code_page));
		standard_in.asked = true;
	}
	return standard_in;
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
shown_code_page(const charset &in)
{
	if (in.is == charset::kind::utf8)
		return code_page_of(CP_UTF8);
	return in.is == charset::kind::code_page ||
		in.is == charset::kind::single_byte ?
	    in.cp :
	    input_now().cp;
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
	// The errno of a read that failed, for good: EIO where the console
	// could not be read, EILSEQ where what was typed has no bytes in
	// its code page.  0 while none has.
	int error = 0;
	// The last read filled its buffer without a line's end, at a console
	// that gives a line at a time: the rest of the line waits in the
	// console, no longer among its events.  (With line input off, what
	// is left is still events, and another read could wait.)
	bool line_goes_on = false;
};
console_input typed_in;

// Whether the console gives a line at a time.
bool
reads_lines(HANDLE console)
{
	DWORD mode = 0;
	return GetConsoleMode(console, &mode) != 0 &&
	    (mode & ENABLE_LINE_INPUT) != 0;
}

bool
reads_console(const std::FILE *in)
{
	return in == stdin && input_now().source == input_source::terminal;
}

// Reads the console until it gives bytes or ends; false at the end or on
// a failure, which sets errno.  A read that fails and characters that do
// not become bytes are alike a read error: what was typed is lost.
bool
read_console()
{
	HANDLE console = GetStdHandle(STD_INPUT_HANDLE);
	while (!typed_in.typed.ended && typed_in.error == 0) {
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
		typed_in.line_goes_on = read && got == read_units &&
		    units[got - 1] != L'\n' && reads_lines(console);
		if (read) {
			wchar_t taken[read_units + 1];
			const std::size_t n = take_typed(&typed_in.typed, units,
			    got, taken);
			len = console_bytes(input_now().cp.number, taken, n,
			    typed_in.bytes, sizeof typed_in.bytes);
		}
		if (len == invalid)
			typed_in.error = read ? EILSEQ : EIO;
		typed_in.len = len == invalid ? 0 : len;
		typed_in.at = 0;
		if (typed_in.len > 0)
			return true;
	}
	if (typed_in.error != 0)
		errno = typed_in.error;
	return false;
}

// The code page the byte at i of l is shown in: that of the piece it is
// in, if it is in one, else the line's.
code_page
code_page_at(const text_line &l, std::size_t i)
{
	for (int k = 0; k < l.piece_count; ++k)
		if (i >= l.pieces[k].from && i < l.pieces[k].to)
			return shown_code_page(l.pieces[k].in);
	return shown_code_page(l.in);
}

// Shows a line at a console as the characters its bytes are in the code
// page it is shown in (shown_code_page).  A character at a time, so that
// a byte that is not valid there shows as U+FFFD and spoils nothing after
// it.
bool
write_console(HANDLE console, const text_line &l)
{
	// No byte gives more than two UTF-16 units: a line feed gives CR LF,
	// a character of four bytes a surrogate pair.
	wchar_t wide[2 * sizeof l.bytes];
	int n = 0;
	std::size_t i = 0;
	while (i < l.len) {
		const code_page cp = code_page_at(l, i);
		if (l.bytes[i] == '\n') {
			wide[n++] = L'\r';
			wide[n++] = L'\n';
			++i;
			continue;
		}
		std::size_t step = screen_step(cp, l.bytes + i, l.len - i);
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

// The errno of a console write that failed, by the cause Windows gives
// as its own error code; EIO for any other.
struct write_failure {
	DWORD windows;
	int error;
};
constexpr write_failure write_failures[] = {{ERROR_INVALID_HANDLE, EBADF},
    {ERROR_ACCESS_DENIED, EACCES}, {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE}, {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM}};

int
errno_of_console_failure(DWORD windows)
{
	const write_failure *const begin = std::begin(write_failures);
	const write_failure *const end = std::end(write_failures);
	const write_failure *const known = std::find_if(begin, end,
	    [windows](const write_failure &f) { return f.windows == windows; });
	return known != end ? known->error : EIO;
}

// Whether an event of the console's, a key event, is a key pressed that
// gives a CR or a line feed.
bool
ends_line(const INPUT_RECORD &event)
{
	// An event is Windows's tagged union, EventType its tag.
	// NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access)
	const KEY_EVENT_RECORD &key = event.Event.KeyEvent;
	// NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access)
	const wchar_t c = key.uChar.UnicodeChar;
	return key.bKeyDown != 0 && (c == L'\r' || c == L'\n');
}

// Whether a line ends among the events waiting in the console.  Only a
// key pressed that gives a character is typed; a key let go, a change of
// focus or size give nothing to read.  A pasted character is two events,
// so the events of a line of a thousand characters are looked at; a
// longer line, which no record is, might not be whole, and is left.
// (Windows 7's console refuses a call whose buffer passes 64 KB.)
bool
line_waits(HANDLE console)
{
	static INPUT_RECORD events[2048];
	DWORD got = 0;
	if (PeekConsoleInputW(console, events, 2048, &got) == 0)
		return false;
	for (DWORD i = 0; i < got; ++i)
		if (events[i].EventType == KEY_EVENT && ends_line(events[i]))
			return true;
	return false;
}

// Moves what is left of the bytes read into out[0..room), from kept on;
// returns the new count kept.
std::size_t
drain_read(char *out, std::size_t room, std::size_t kept)
{
	while (typed_in.at < typed_in.len) {
		const char c = typed_in.bytes[typed_in.at++];
		if (kept < room)
			out[kept++] = c;
	}
	return kept;
}

} // namespace

std::size_t
console_bytes(unsigned cp, const wchar_t *units, std::size_t n, char *out,
    std::size_t room)
{
	if (n == 0)
		return 0;
	// With no room, Windows would say how much it needs, and write none.
	if (room == 0)
		return invalid;
	const int got = WideCharToMultiByte(cp, 0, units, static_cast<int>(n),
	    out, static_cast<int>(room), nullptr, nullptr);
	if (got <= 0)
		return invalid;
	// A character the code page lacks becomes a look-alike or "?",
	// without a word: only bytes that give back what was typed are it.
	// (The flags that would say so are refused for 65001 and 54936.)
	// A read gives at most read_units units and one held back before
	// them; more fail the conversion back.
	wchar_t back[read_units + 1];
	const int units_back = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS,
	    out, got, back, static_cast<int>(read_units + 1));
	if (units_back <= 0 || static_cast<std::size_t>(units_back) != n ||
	    std::wmemcmp(back, units, n) != 0)
		return invalid;
	return static_cast<std::size_t>(got);
}

charset
message_charset()
{
	// A file or a pipe of the messages is most likely read at that
	// console too (type, more); GetConsoleOutputCP gives 0 where the
	// program has no console.
	const UINT console = GetConsoleOutputCP();
	return {charset::kind::code_page,
	    code_page_of(console != 0 ? console : GetACP())};
}

input_source
standard_input()
{
	return input_now().source;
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
byte_arrives(std::FILE *in, int *budget_ms)
{
	// At the console, the rest of the line read (with line input off, one
	// key's); another read could wait.
	if (reads_console(in))
		return typed_in.at < typed_in.len;
	// msvcrt's FILE, whose count of bytes buffered is _cnt.
	if (in->_cnt > 0)
		return true;
	HANDLE pipe = handle_of(in);
	for (;;) {
		DWORD waiting = 0;
		// At the pipe's end (the writer gone) a read gives the end at
		// once; where the pipe cannot be asked, a read might wait.
		if (PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting,
			nullptr) == 0)
			return GetLastError() == ERROR_BROKEN_PIPE;
		if (waiting > 0)
			return true;
		if (*budget_ms <= 0)
			return false;
		constexpr DWORD step_ms = 10;
		*budget_ms -= static_cast<int>(step_ms);
		Sleep(step_ms);
	}
}

std::size_t
take_typed_ahead(char *out, std::size_t room)
{
	if (standard_input() != input_source::terminal)
		return 0;
	// What the last read gave and the reader left, then the rest of a
	// line longer than that read, then each whole line waiting among
	// the console's key events: none of these reads waits.  Once Ctrl-Z
	// ended the input or a read failed, the console is read no more.
	std::size_t kept = drain_read(out, room, 0);
	HANDLE console = GetStdHandle(STD_INPUT_HANDLE);
	while ((typed_in.line_goes_on || line_waits(console)) && read_console())
		kept = drain_read(out, room, kept);
	return kept;
}

bool
read_failed(std::FILE *in)
{
	return reads_console(in) ? typed_in.error != 0 : std::ferror(in) != 0;
}

system_charset
system_says()
{
	const standard_input_now &in = input_now();
	return {{charset::kind::code_page, in.cp},
	    in.source == input_source::terminal};
}

void
write_line(std::FILE *stream, const text_line &l)
{
	HANDLE console = console_of(stream);
	if (console == nullptr) {
		if (std::fwrite(l.bytes, 1, l.len, stream) != l.len)
			remember_write_error(stream, errno);
		return;
	}
	if (!write_console(console, l))
		remember_write_error(stream,
		    errno_of_console_failure(GetLastError()));
}

bool
on_screen(std::FILE *stream)
{
	return console_of(stream) != nullptr;
}

bool
starts_control(const char * /*b*/, std::size_t /*len*/)
{
	// A console is written as characters, never as bytes it could take
	// as a control; a file or a pipe goes to a program.
	return false;
}

bool
in_own_window()
{
	DWORD processes[2];
	return standard_input() == input_source::terminal &&
	    console_of(stdout) != nullptr &&
	    GetConsoleProcessList(processes, 2) == 1;
}

void
wait_for_enter()
{
	const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
	// What was typed before the question is not its answer.
	FlushConsoleInputBuffer(in);
	wchar_t typed[64];
	DWORD got = 0;
	while (ReadConsoleW(in, typed, 64, &got, nullptr) != 0 && got > 0)
		if (std::wmemchr(typed, L'\r', got) != nullptr ||
		    std::wmemchr(typed, L'\n', got) != nullptr)
			return;
}

bool
converts(const charset &from, const charset &to)
{
	// Into the code pages rosters come in: one of another (1252) holds
	// none of their characters beyond ASCII.
	const unsigned words = shown_code_page(to).number;
	const bool known = words == gbk_code_page ||
	    words == gb18030_code_page || words == utf8_code_page;
	return known && console_of(stderr) == nullptr &&
	    shown_code_page(from).number != words;
}

std::size_t
convert_character(const charset &from, const charset &to, const char *b,
    std::size_t n, char *out, std::size_t room)
{
	wchar_t wide[2];
	const int units = MultiByteToWideChar(shown_code_page(from).number,
	    MB_ERR_INVALID_CHARS, b, static_cast<int>(n), wide, 2);
	if (units <= 0)
		return invalid;
	return console_bytes(shown_code_page(to).number, wide,
	    static_cast<std::size_t>(units), out, room);
}
