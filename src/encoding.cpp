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

bool
is_gb18030(const code_page &cp)
{
	return cp.number == gbk_code_page || cp.number == gb18030_code_page;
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
	std::size_t n = 1;
	if (cp.number == utf8_code_page)
		n = utf8_length(b, len);
	else if (is_gb18030(cp))
		n = gb18030_length(b, len);
	else if (is_code_page_lead(cp, static_cast<unsigned char>(b[0])))
		n = 2;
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
	if (cp.number == utf8_code_page && utf8_cut(b, len, limit, more, &n))
		return n;
	if (is_gb18030(cp) || cp.lead_bytes[0] == 0)
		return gb18030_cut(b, len, limit);
	return whole_characters(b, len, limit,
	    [&cp](const char *at, std::size_t) {
		    return is_code_page_lead(cp,
			       static_cast<unsigned char>(at[0])) ?
			std::size_t{2} :
			std::size_t{1};
	    });
}
