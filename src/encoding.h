// What a character is in each encoding that rosters come in: rules on
// bytes alone, the same on every platform, where a name may be cut and
// where a line is split into characters for a console.
#ifndef ENCODING_H
#define ENCODING_H

#include <cstddef>

// What a decoder says of the bytes at the start of a text, as the C
// library's mbrlen does: how many of them the first character takes, or
// one of these.
inline constexpr auto invalid = static_cast<std::size_t>(-1);
inline constexpr auto incomplete = static_cast<std::size_t>(-2);

// The bytes of the UTF-8 character at b[0..len): 1 to 4, or invalid, or
// incomplete if the bytes end inside a character.  Overlong forms,
// surrogates and code points past U+10FFFF are not characters.
std::size_t utf8_length(const char *b, std::size_t len);

// The bytes of the GB18030 character at b[0..len): a byte 0x81-0xFE
// followed by a digit starts a character of four bytes, any other
// 0x81-0xFE byte leads a pair, and every other byte is one character.
// GBK text never has a digit after a lead byte, so this is GBK's rule
// too.  It may be more than len: the character runs past the bytes.
std::size_t gb18030_length(const char *b, std::size_t len);

// A Windows code page as far as its characters go: its number, and for
// one of double-byte characters, the ranges of its lead bytes as
// GetCPInfo gives them (first and last byte of each, ending in a zero).
struct code_page {
	unsigned number;
	unsigned char lead_bytes[12];
};

// The bytes that the character at b[0..len) takes in a code page, at
// least 1 and at most len: UTF-8's in 65001, GB18030's in 936 and 54936,
// a pair at a lead byte of another double-byte code page, and otherwise
// one.  Where the bytes end inside the character, or are not UTF-8 in
// 65001, it is 1; whether a pair or four bytes make a character there is
// for the converter to say.
std::size_t code_page_length(const code_page &cp, const char *b,
    std::size_t len);

// The longest prefix of b[0..len) of at most limit bytes that ends where
// a character ends, in each of these.  more says that the bytes are the
// start of a longer text, so that the last character may go on past them.
//
// In UTF-8: sets *cut and returns true if b[0..len) is valid UTF-8.
bool utf8_cut(const char *b, std::size_t len, std::size_t limit, bool more,
    std::size_t *cut);

// In GB18030 (and so GBK), which every run of bytes is taken as.
std::size_t gb18030_cut(const char *b, std::size_t len, std::size_t limit);

// In a code page: 65001 as UTF-8, or as GB18030 where the bytes are not
// valid UTF-8; 936 and 54936 as GB18030; another double-byte code page by
// its lead bytes; and one of one byte a character as GB18030, the
// encoding the program was made for.
std::size_t code_page_cut(const code_page &cp, const char *b, std::size_t len,
    std::size_t limit, bool more);

// What the names of a roster read so far say of its encoding, which a
// file without a byte order mark does not declare: UTF-8 if every one of
// them is valid UTF-8 and one at least is not ASCII.  Decided for the
// whole roster, as an editor decides for a whole file: a name or two in
// GBK may be valid UTF-8 by chance, but hardly ever three.
struct names_seen {
	bool all_utf8 = true;
	bool beyond_ascii = false;
};

// Adds the name b[0..len) to what has been seen; more says that the name
// goes on past the bytes, so that they may end inside a character.
void see_name(names_seen *seen, const char *b, std::size_t len, bool more);

bool names_in_utf8(const names_seen &seen);

// Like utf8_cut, in a multibyte encoding whose decoder, length(at, n),
// says how many bytes the character at at[0..n) takes, as mbrlen does.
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

#endif
