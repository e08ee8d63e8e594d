#include "encoding.h"

#include <cwchar>

namespace {

constexpr unsigned utf8_code_page = 65001;
constexpr unsigned gbk_code_page = 936;
constexpr unsigned gb18030_code_page = 54936;

bool
is_lead(unsigned char b)
{
	return b >= 0x81 && b <= 0xfe;
}

bool
is_digit(unsigned char b)
{
	return b >= '0' && b <= '9';
}

bool
is_code_page_lead(const code_page &cp, unsigned char b)
{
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
	return need > len ? incomplete : need;
}

} // namespace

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

std::size_t
gb18030_length(const char *b, std::size_t len)
{
	if (!is_lead(static_cast<unsigned char>(b[0])))
		return 1;
	if (len > 1 && is_digit(static_cast<unsigned char>(b[1])))
		return within(4, len);
	return within(2, len);
}

std::size_t
locale_length(const char *b, std::size_t len)
{
	// Every encoding a locale may have starts each character afresh.
	std::mbstate_t state{};
	return std::mbrlen(b, len, &state);
}

std::size_t
code_page_character(const code_page &cp, const char *b, std::size_t len)
{
	const code_page_rule rule = rule_of(cp);
	if (rule == code_page_rule::utf8)
		return utf8_length(b, len);
	if (rule != code_page_rule::double_byte)
		return gb18030_length(b, len);
	return is_code_page_lead(cp, static_cast<unsigned char>(b[0])) ?
	    within(2, len) :
	    1;
}

bool
one_byte_a_character(const code_page &cp)
{
	return rule_of(cp) == code_page_rule::single_byte;
}

std::size_t
code_page_length(const code_page &cp, const char *b, std::size_t len)
{
	if (one_byte_a_character(cp))
		return 1;
	const std::size_t n = code_page_character(cp, b, len);
	return n == invalid || n == incomplete ? 1 : n;
}
