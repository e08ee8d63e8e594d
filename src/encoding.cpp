// The rules on bytes of each encoding, and the cut between characters.
#include "encoding.h"

#include <cwchar>

namespace {

bool
is_lead(unsigned char b)
{
	return b >= 0x81 && b <= 0xfe;
}

bool
is_pair_trail(unsigned char b)
{
	return b >= 0x40 && b <= 0xfe && b != 0x7f;
}

bool
is_code_page_lead(const code_page &cp, unsigned char b)
{
	// The ranges come two bytes at a time, first then last, and a zero first byte ends the list; i
	// + 1 < sizeof keeps both bytes inside the array, so at most six ranges are read.
	for (std::size_t i = 0; i + 1 < sizeof cp.lead_bytes; i += 2) {
		if (cp.lead_bytes[i] == 0)
			break;
		if (b >= cp.lead_bytes[i] && b <= cp.lead_bytes[i + 1])
			return true;
	}
	return false;
}

// Which rule a code page's characters follow.
enum class code_page_rule { utf8, gb18030, double_byte, single_byte };

code_page_rule
rule_of(const code_page &cp)
{
	// The known numbers are tested before the lead bytes, so 65001, 936 and 54936 follow their own
	// rule even where lead_bytes is filled.
	if (cp.number == utf8_code_page)
		return code_page_rule::utf8;
	if (cp.number == gbk_code_page || cp.number == gb18030_code_page)
		return code_page_rule::gb18030;
	if (cp.lead_bytes[0] != 0)
		return code_page_rule::double_byte;
	return code_page_rule::single_byte;
}

// The bytes a character takes, or incomplete where that is more than len.
std::size_t
within(std::size_t need, std::size_t len)
{
	// For example, within(2, 1) is incomplete and within(2, 2) is 2.
	return need > len ? incomplete : need;
}

unsigned char
byte_at(const char *b, std::size_t i)
{
	return static_cast<unsigned char>(b[i]);
}

} // namespace

std::size_t
utf8_length(const char *b, std::size_t len)
{
	const unsigned char lead = byte_at(b, 0);
	std::size_t need = 0;
	// Only the second byte's range narrows: to 0xA0 after E0 and 0x90 after F0 against overlong
	// forms, to 0x9F after ED against surrogates, and to 0x8F after F4 against code points past
	// U+10FFFF; E0 80 80 is invalid since 0x80 < 0xA0.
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
		// Checked before each byte is read, so no byte at or past len is touched.
		if (i == len)
			return incomplete;
		const unsigned char c = byte_at(b, i);
		if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xbf))
			return invalid;
	}
	return need;
}

std::size_t
gb18030_length(const char *b, std::size_t len)
{
	const unsigned char lead = byte_at(b, 0);
	if (lead < 0x80)
		return 1;
	if (!is_lead(lead))
		return invalid;
	if (len < 2)
		return incomplete;
	if (is_pair_trail(byte_at(b, 1)))
		return 2;
	// Digits lie below 0x40, so a byte is never both a pair's trail and a four's digit.
	if (!is_digit(byte_at(b, 1)))
		return invalid;
	if (len < 3)
		return incomplete;
	if (!is_lead(byte_at(b, 2)))
		return invalid;
	if (len < 4)
		return incomplete;
	return is_digit(byte_at(b, 3)) ? 4 : invalid;
}

std::size_t
any_bytes_length(const char *b, std::size_t len)
{
	if (!is_lead(byte_at(b, 0)))
		return 1;
	// For example, 81 30 with len 2 is incomplete, since a four is due, and 81 41 is 2.
	if (len > 1 && is_digit(byte_at(b, 1)))
		return within(4, len);
	return within(2, len);
}

std::size_t
locale_length(const char *b, std::size_t len)
{
	// Every encoding a locale may have starts each character afresh.
	// (mbrtowc without a character to store is mbrlen, and the one the
	// program already asks for.)
	std::mbstate_t state{};
	// A NUL byte gives 0, which whole_characters steps over as one byte.
	return std::mbrtowc(nullptr, b, len, &state);
}

bool
is_single_byte(const code_page &cp)
{
	return rule_of(cp) == code_page_rule::single_byte;
}

std::size_t
code_page_character(const code_page &cp, const char *b, std::size_t len)
{
	switch (rule_of(cp)) {
	case code_page_rule::utf8:
		return utf8_length(b, len);
	case code_page_rule::gb18030:
		return gb18030_length(b, len);
	case code_page_rule::double_byte:
		// Only the lead is tested here: any byte after it is taken as its pair.
		return is_code_page_lead(cp, byte_at(b, 0)) ? within(2, len) :
							      1;
	default:
		return any_bytes_length(b, len);
	}
}

std::size_t
screen_step(const code_page &cp, const char *b, std::size_t len)
{
	if (is_single_byte(cp))
		return 1;
	const std::size_t n = code_page_character(cp, b, len);
	// A lone 0x80 in code page 936 is invalid and steps 1, so a loop over the line always moves
	// forward.
	return n == invalid || n == incomplete ? 1 : n;
}
