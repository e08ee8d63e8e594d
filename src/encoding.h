// What a character is in each encoding that rosters come in: rules on
// bytes alone, the same on every platform, and the one loop that cuts a
// text between characters by any of them.
#ifndef ENCODING_H
#define ENCODING_H

#include <cstddef>

// What a decoder says of the bytes at the start of a text, as the C
// library's mbrlen does: how many of them the first character takes, or
// one of these.  A character that runs past the bytes is incomplete.
inline constexpr auto invalid = static_cast<std::size_t>(-1);
inline constexpr auto incomplete = static_cast<std::size_t>(-2);

// The Windows code pages that the rules below know by number.
inline constexpr unsigned utf8_code_page = 65001;
inline constexpr unsigned gbk_code_page = 936;
inline constexpr unsigned gb18030_code_page = 54936;

inline bool
is_digit(int c)
{
	return c >= '0' && c <= '9';
}

inline bool
is_ascii_letter(int c)
{
	return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Ctrl-Z, which old Windows programs put at the end of a text file and
// which a Windows console takes as the end of what is typed.
inline constexpr int end_of_file_mark = 0x1a;

// Whether byte c (0 to 255) is an ASCII control, C0 (below 0x20, white
// space among them) or DEL: a backspace or an escape in a name drives the
// terminal that shows it.
inline bool
is_ascii_control(int c)
{
	return c < 0x20 || c == 0x7f;
}

// The C1 controls, U+0080 to U+009F: 0x9B among them is CSI, which a
// terminal takes as the start of a command.
inline bool
is_c1(long code_point)
{
	return code_point >= 0x80 && code_point <= 0x9f;
}

// The UTF-8 character at b[0..len): 1 to 4 bytes.  Overlong forms,
// surrogates and code points past U+10FFFF are invalid.
std::size_t utf8_length(const char *b, std::size_t len);

// The GB18030 character at b[0..len), as the standard has it: a byte
// 0x81-0xFE followed by a digit starts a character of four bytes (lead,
// digit, lead, digit), any other 0x81-0xFE byte leads a pair whose second
// byte is 0x40-0x7E or 0x80-0xFE, and a byte below 0x80 is one character.
// 0x80, 0xFF and a broken pair or four are invalid.  GBK text never has a
// digit after a lead byte, so this is GBK's rule too.
std::size_t gb18030_length(const char *b, std::size_t len);

// GB18030's rule where a text must be cut whatever its bytes: a lead byte
// 0x81-0xFE takes the byte after it (four bytes where that is a digit),
// and every other byte is one character.  Never invalid.
std::size_t any_bytes_length(const char *b, std::size_t len);

// The character at b[0..len) in the C library's locale (LC_CTYPE).
std::size_t locale_length(const char *b, std::size_t len);

// A Windows code page as far as its characters go: its number, and for
// one of double-byte characters, the ranges of its lead bytes as
// GetCPInfo gives them (first and last byte of each, ending in a zero).
struct code_page {
	unsigned number;
	unsigned char lead_bytes[12];
};

// Whether every byte is a character of its own in a code page (437, 850,
// 1252 and the like).
bool is_single_byte(const code_page &cp);

// The character at b[0..len) in a code page, as a name is cut in it:
// UTF-8's in 65001; GB18030's in 936 and 54936; a pair at a lead byte of
// another double-byte code page.  In a code page of one byte a character,
// which a file's encoding only guesses at, any_bytes_length's, as a GBK
// name would be cut.
std::size_t code_page_character(const code_page &cp, const char *b,
    std::size_t len);

// The bytes that one step of a line shown in a code page takes, at least 1
// and at most len: unlike the cut, one a byte in a code page of one byte a
// character, which the screen shows as it is; else as code_page_character
// says, and 1 where that says invalid or incomplete: whether the bytes make
// a character there is for the converter to say.
std::size_t screen_step(const code_page &cp, const char *b, std::size_t len);

// The cut: the longest prefix of b[0..len) of at most limit bytes that
// ends where a character ends, where length(at, n) says how many bytes the
// character at at[0..n) takes.  Characters are counted from the start,
// since a trail byte can look like a lead.  invalid if the bytes are not
// text of that encoding: a byte that starts no character, or a character
// that they end inside, unless more says that they are the start of a
// longer text, whose last character may go on past them.
template <typename Length>
std::size_t
whole_characters(const char *b, std::size_t len, std::size_t limit, bool more,
    Length length)
{
	std::size_t n = 0;
	std::size_t cut = 0;
	while (n < len) {
		const std::size_t step = length(b + n, len - n);
		if (step == incomplete && more)
			break;
		if (step == invalid || step == incomplete)
			return invalid;
		n += step == 0 ? 1 : step; // 0: mbrlen's NUL byte
		if (n <= limit)
			cut = n;
	}
	return cut;
}

#endif
