#include "encoding.h"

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

// A double-byte code page's character at b: a pair at a lead byte.
std::size_t
double_byte_length(const code_page &cp, const char *b)
{
	return is_code_page_lead(cp, static_cast<unsigned char>(b[0])) ? 2 : 1;
}

// The longest prefix of b[0..len) of at most limit bytes made of whole
// characters, where length(at, n) says how many bytes the character at
// at[0..n) takes, which may run past n.  Characters are counted from the
// start: a trail byte can look like a lead.
template <typename Length>
std::size_t
whole_characters(const char *b, std::size_t len, std::size_t limit,
    Length length)
{
	std::size_t n = 0;
	while (n < len) {
		const std::size_t step = length(b + n, len - n);
		if (step > limit - n)
			break;
		n += step;
	}
	return n;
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
		return 4;
	return 2;
}

std::size_t
code_page_length(const code_page &cp, const char *b, std::size_t len)
{
	const code_page_rule rule = rule_of(cp);
	std::size_t n = 1; // of one byte a character
	if (rule == code_page_rule::utf8)
		n = utf8_length(b, len);
	else if (rule == code_page_rule::gb18030)
		n = gb18030_length(b, len);
	else if (rule == code_page_rule::double_byte)
		n = double_byte_length(cp, b);
	return n == invalid || n == incomplete || n > len ? 1 : n;
}

bool
utf8_cut(const char *b, std::size_t len, std::size_t limit, bool more,
    std::size_t *cut)
{
	return decoded_cut(b, len, limit, more, utf8_length, cut);
}

std::size_t
gb18030_cut(const char *b, std::size_t len, std::size_t limit)
{
	return whole_characters(b, len, limit, gb18030_length);
}

std::size_t
code_page_cut(const code_page &cp, const char *b, std::size_t len,
    std::size_t limit, bool more)
{
	std::size_t n = 0;
	const code_page_rule rule = rule_of(cp);
	if (rule == code_page_rule::utf8 && utf8_cut(b, len, limit, more, &n))
		return n;
	if (rule != code_page_rule::double_byte)
		return gb18030_cut(b, len, limit);
	return whole_characters(b, len, limit,
	    [&cp](const char *at, std::size_t) {
		    return double_byte_length(cp, at);
	    });
}

void
see_name(names_seen *seen, const char *b, std::size_t len, bool more)
{
	std::size_t i = 0;
	while (i < len && static_cast<unsigned char>(b[i]) < 0x80)
		++i;
	if (i == len)
		return;
	seen->beyond_ascii = true;
	std::size_t cut = 0;
	if (!utf8_cut(b, len, len, more, &cut))
		seen->all_utf8 = false;
}

bool
names_in_utf8(const names_seen &seen)
{
	return seen.all_utf8 && seen.beyond_ascii;
}
