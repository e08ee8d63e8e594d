// A message composed in the teacher's language, and a token of the input
// quoted for her.
#include "messages.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "language.h"
#include "said.h"

namespace {

constexpr long no_code_point = -1;

long
utf8_code_point(const char *b, std::size_t n)
{
	const auto byte = [b](std::size_t i) {
		return static_cast<long>(static_cast<unsigned char>(b[i]));
	};
	static const long lead_bits[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
	long cp = byte(0) & lead_bits[n];
	for (std::size_t i = 1; i < n; ++i)
		cp = (cp << 6) | (byte(i) & 0x3f);
	return cp;
}

// The characters that show as nothing or as a blank, which the teacher
// could not find by looking (but the ideographic space, a1 a1 in
// GB18030), in runs of code points; each with the place of its first
// among GB18030's characters of four bytes, which run in code point order
// from 81 30 81 30 (U+10000 at 189000).  C1 controls lead the first run.
struct unseen_run {
	long code_point;
	long gb18030_place;
	long count;
};
constexpr unseen_run unseen_runs[] = {{0x80, 0, 33}, {0xad, 42, 1},
    {0x34f, 675, 1}, {0x61c, 1278, 1}, {0x115f, 4161, 2}, {0x17b4, 5782, 2},
    {0x180e, 5872, 1}, {0x2000, 7906, 16}, {0x2028, 7935, 8},
    {0x205f, 7985, 17}, {0x3164, 11794, 1}, {0xfe00, 39060, 16},
    {0xfeff, 39263, 1}, {0xffa0, 39330, 1}, {0xe0001, 1040969, 1},
    {0xe0020, 1041000, 96}};

// The run whose field holds value, or nullptr.
const unseen_run *
unseen_run_of(long value, long unseen_run::*field)
{
	const unseen_run *run = std::find_if(std::begin(unseen_runs),
	    std::end(unseen_runs), [value, field](const unseen_run &r) {
		    return value >= r.*field && value < r.*field + r.count;
	    });
	return run != std::end(unseen_runs) ? run : nullptr;
}

// The code point of a GB18030 character, where it is one of those above,
// the ideographic space (a1 a1) or a full-width digit (a3 b0 to a3 b9);
// no_code_point for any other.
long
gb18030_code_point(const char *b, std::size_t n)
{
	const auto byte = [b](std::size_t i) {
		return static_cast<long>(static_cast<unsigned char>(b[i]));
	};
	// Of two bytes, the ideographic space and the full-width digits.
	if (n == 2 && byte(0) == 0xa1 && byte(1) == 0xa1)
		return 0x3000;
	if (n == 2 && byte(0) == 0xa3 && byte(1) >= 0xb0 && byte(1) <= 0xb9)
		return 0xff10 + byte(1) - 0xb0;
	if (n == 2)
		return no_code_point;
	// Else four bytes: a character past ASCII has two or four.
	const long place = (byte(0) - 0x81) * 12600 + (byte(1) - 0x30) * 1260 +
	    (byte(2) - 0x81) * 10 + (byte(3) - 0x30);
	const unseen_run *run = unseen_run_of(place,
	    &unseen_run::gb18030_place);
	return run != nullptr ? run->code_point + place - run->gb18030_place :
				no_code_point;
}

// The code point of the character b[0..n) of cs, where it can be known.
long
code_point(const charset &cs, const char *b, std::size_t n)
{
	using kind = charset::kind;
	const bool code_page = cs.is == kind::code_page;
	if (cs.is == kind::utf8 ||
	    (code_page && cs.cp.number == utf8_code_page))
		return utf8_code_point(b, n);
	if (cs.is == kind::gb18030 ||
	    (code_page &&
		(cs.cp.number == gbk_code_page ||
		    cs.cp.number == gb18030_code_page)))
		return gb18030_code_point(b, n);
#ifndef _WIN32
	if (cs.is == kind::locale) {
		// The C library's wide characters are code points (glibc's,
		// and every one with __STDC_ISO_10646__).
		// b[0..n) is one character of the locale, as its rule said.
		std::mbstate_t state{};
		wchar_t wide = 0;
		static_cast<void>(std::mbrtowc(&wide, b, n, &state));
		return static_cast<long>(wide);
	}
#endif
	return no_code_point;
}

// A character that shows as nothing or as a blank (or a C1 control).
bool
is_unseen(long cp)
{
	return cp == 0x3000 ||
	    unseen_run_of(cp, &unseen_run::code_point) != nullptr;
}

// Adds value in hexadecimal, at least digits of them, the ones past 9
// from ten ('a' or 'A').
void
add_hex(text_line *l, unsigned long value, int digits, char ten)
{
	char hex[8];
	int n = 0;
	do {
		const auto d = static_cast<int>(value % 16);
		hex[7 - n++] = static_cast<char>(
		    d < 10 ? '0' + d : ten + d - 10);
		value /= 16;
	} while (value != 0 || n < digits);
	add(l, hex + 8 - n, static_cast<std::size_t>(n));
}

void
add_escaped(text_line *l, const char *b, std::size_t n)
{
	for (std::size_t i = 0; i < n; ++i) {
		add(l, "\\x");
		add_hex(l, static_cast<unsigned char>(b[i]), 2, 'a');
	}
}

// Whether the terminal would take bytes starting in b[0..n), the
// character, as a control: in its own character set, which may differ
// from the roster's, they may run on into the next (avail bytes are there).
bool
has_control(const char *b, std::size_t n, std::size_t avail)
{
	for (std::size_t i = 0; i < n; ++i)
		if (static_cast<unsigned char>(b[i]) >= 0x80 &&
		    starts_control(b + i, avail - i))
			return true;
	return false;
}

// Adds the character b[0..n) of cs, avail bytes from b on, as a quote
// shows it; in the encoding to, where it is given, and else as it is.
void
add_character(text_line *l, const char *b, std::size_t n, std::size_t avail,
    const charset &cs, const charset *to)
{
	const auto first = static_cast<unsigned char>(b[0]);
	if (n == 1 && first < 0x80) {
		if (is_ascii_control(first)) {
			add_escaped(l, b, 1);
			return;
		}
		if (first == '"' || first == '\\')
			add(l, "\\");
		add(l, b, 1);
		return;
	}
	const long cp = code_point(cs, b, n);
	if (is_c1(cp)) {
		add_escaped(l, b, n);
		return;
	}
	// A character in which the terminal would see a control is shown a
	// byte at a time: each byte that starts a control escaped, which
	// leaves none, the rest (a trail byte in ASCII) as they are.  One
	// converted is the character it is to the terminal too.
	if (to == nullptr && has_control(b, n, avail)) {
		for (std::size_t i = 0; i < n; ++i) {
			const auto c = static_cast<unsigned char>(b[i]);
			if (c < 0x80)
				add_character(l, b + i, 1, avail - i, cs, to);
			else if (starts_control(b + i, avail - i))
				add_escaped(l, b + i, 1);
			else
				add(l, b + i, 1);
		}
		return;
	}
	if (cp == 0xfeff) {
		add(l, "<BOM>");
	} else if (is_unseen(cp)) {
		add(l, "<U+");
		add_hex(l, static_cast<unsigned long>(cp), 4, 'A');
		add(l, ">");
	} else if (to == nullptr) {
		add(l, b, n);
	} else {
		char out[8];
		const std::size_t got = convert_character(cs, *to, b, n, out,
		    sizeof out);
		if (got == invalid)
			add_escaped(l, b, n);
		else
			add(l, out, got);
	}
}

// Walks b[0..len) a character at a time in cs, as a token's quote and
// the look for what cannot be seen take it: where nothing is decided, as
// GB18030's whole characters.  Gives each character to each(at, n), and
// each byte that is none to each(at, 0); a character cut off at the end
// of a longer token's start (more) ends the walk.  Stops where each says
// true, and says whether it did.
template <typename F>
bool
walk_characters(const char *b, std::size_t len, bool more, const charset &cs,
    F each)
{
	const charset walk = cs.is == charset::kind::none ?
	    charset{charset::kind::gb18030} :
	    cs;
	std::size_t i = 0;
	while (i < len) {
		std::size_t n = character_length(walk, b + i, len - i);
		if (n == incomplete && more)
			break;
		if (n == invalid || n == incomplete)
			n = 0;
		if (each(b + i, n, walk))
			return true;
		i += n == 0 ? 1 : n;
	}
	return false;
}

// Adds a quote's piece to l between the quote marks of the words'
// language ("..." in English, “...” in Chinese: said::quote_marks as the
// catalog has it, in the words' encoding), then "..." where the token goes
// on past what the quote shows.
void
add_between_marks(text_line *l, const text_line &piece, bool more)
{
	text_line marks;
	add_in_her_language(&marks, said::quote_marks);
	add_byte(&marks, '\0');
	// The marks' one %, whose s the piece stands for: the entry is
	// c-format, so msgfmt checks that a translation keeps it (and the
	// catalog's test that the entry keeps the flag).
	const char *const at = std::strchr(marks.bytes, '%');
	add(l, marks.bytes, static_cast<std::size_t>(at - marks.bytes));
	add_piece(l, piece);
	add(l, at + 2);
	if (more)
		add(l, "...");
}

} // namespace

text_line
message(const char *english, std::initializer_list<message_arg> args)
{
	text_line sentence;
	add_in_her_language(&sentence, english);
	text_line l;
	l.in = sentence.in;
	add(&l, "roster: ");
	const message_arg *next = args.begin();
	const char *run = sentence.bytes;
	const char *const end = sentence.bytes + sentence.len;
	const char *p = run;
	for (; p < end; ++p) {
		if (*p != '%')
			continue;
		add(&l, run, static_cast<std::size_t>(p - run));
		const char kind = p + 1 < end ? p[1] : '\0';
		run = p + 2;
		if (kind == 'd' && next != args.end()) {
			add_number(&l, (next++)->number);
		} else if (kind == 's' && next != args.end()) {
			const message_arg &arg = *next++;
			if (arg.quoted != nullptr) {
				const quote &q = *arg.quoted;
				text_line piece;
				add_quoted(&piece, q.bytes, q.len, q.more, q.cs,
				    l.in);
				add_between_marks(&l, piece, q.more);
			} else if (arg.error)
				add_system_words(&l, arg.number);
			else
				add_number(&l, arg.number);
		} else {
			// A %% is a %; any other % (a translation the build
			// did not check) is shown as it is.
			run = kind == '%' ? p + 1 : p;
		}
		if (kind != '\0')
			++p;
	}
	add(&l, run, static_cast<std::size_t>(p - run));
	add(&l, "\n");
	return l;
}

void
add_quoted(text_line *l, const char *b, std::size_t len, bool more,
    const charset &cs, const charset &words)
{
	// Where the quote stays in the encoding of what it quotes, it is
	// shown in that (write_line).
	const bool convert = converts(cs, words);
	l->in = convert ? words : cs;
	walk_characters(b, len, more, cs,
	    [l, end = b + len, to = convert ? &words : nullptr](const char *at,
		std::size_t n, const charset &walk) {
		    if (n == 0)
			    add_escaped(l, at, 1);
		    else
			    add_character(l, at, n,
				static_cast<std::size_t>(end - at), walk, to);
		    return false;
	    });
}

bool
shows_unseen(const char *b, std::size_t len, bool more, const charset &cs)
{
	return walk_characters(b, len, more, cs,
	    [](const char *at, std::size_t n, const charset &walk) {
		    if (n == 1)
			    return is_ascii_control(
				static_cast<unsigned char>(*at));
		    const long cp = n > 1 ? code_point(walk, at, n) :
					    no_code_point;
		    return is_unseen(cp);
	    });
}

full_width
find_full_width(const char *b, std::size_t len, bool more, const charset &cs)
{
	full_width found;
	bool after_space = false;
	walk_characters(b, len, more, cs,
	    [&found, &after_space](const char *at, std::size_t n,
		const charset &walk) {
		    const long cp = n > 1 ? code_point(walk, at, n) :
					    no_code_point;
		    const bool wide_digit = cp >= 0xff10 && cp <= 0xff19;
		    const bool digit = wide_digit ||
			(n == 1 && is_digit(static_cast<unsigned char>(*at)));
		    found.digits = found.digits || wide_digit;
		    found.space_before_digit = found.space_before_digit ||
			(after_space && digit);
		    after_space = cp == 0x3000;
		    found.space = found.space || after_space;
		    return false;
	    });
	return found;
}
