#include "roster_encoding.h"

namespace {

const system_charset &
system_of(roster_text *r)
{
	if (!r->system_read) {
		r->system = system_says();
		r->system_read = true;
	}
	return r->system;
}

// The cut in one encoding, or invalid.  GB18030's rule takes any bytes:
// a character that they end inside is left out, as one that goes on.
std::size_t
cut_in(const charset &cs, const char *b, std::size_t len, std::size_t limit,
    bool more)
{
	switch (cs.is) {
	case charset::kind::utf8:
		return whole_characters(b, len, limit, more, utf8_length);
	case charset::kind::locale:
		return whole_characters(b, len, limit, more, locale_length);
	case charset::kind::code_page:
		return whole_characters(b, len, limit, more,
		    [&cs](const char *at, std::size_t n) {
			    return code_page_character(cs.cp, at, n);
		    });
	case charset::kind::one_byte:
		return len < limit ? len : limit;
	default:
		return whole_characters(b, len, limit, true, gb18030_length);
	}
}

} // namespace

unsigned
taken_code_page(unsigned number, bool (*has)(unsigned))
{
	constexpr unsigned gbk = 936;
	constexpr unsigned gb18030 = 54936;
	return number == gbk && has(gb18030) ? gb18030 : number;
}

void
see_name(roster_text *r, const char *b, std::size_t len, bool more)
{
	std::size_t i = 0;
	while (i < len && static_cast<unsigned char>(b[i]) < 0x80)
		++i;
	if (i == len)
		return;
	r->beyond_ascii = true;
	r->all_utf8 = r->all_utf8 &&
	    cut_in({charset::kind::utf8}, b, len, len, more) != invalid;
	r->all_own = r->all_own &&
	    cut_in(system_of(r).own, b, len, len, more) != invalid;
}

charset
roster_charset(roster_text *r)
{
	if (r->utf8_mark)
		return {charset::kind::utf8};
	const system_charset &system = system_of(r);
	if (system.certain && system.own.is == charset::kind::code_page &&
	    one_byte_a_character(system.own.cp))
		return {charset::kind::one_byte, system.own.cp};
	if (system.certain)
		return system.own;
	if (!r->beyond_ascii)
		return {};
	if (r->all_utf8)
		return {charset::kind::utf8};
	if (system.own.is != charset::kind::none && r->all_own)
		return system.own;
	return {charset::kind::gb18030};
}

std::size_t
roster_cut(roster_text *r, const char *b, std::size_t len, std::size_t limit,
    bool more)
{
	charset cs = roster_charset(r);
	if (cs.is == charset::kind::none) {
		roster_text alone;
		alone.system_read = true;
		alone.system = r->system;
		see_name(&alone, b, len, more);
		cs = roster_charset(&alone);
	}
	std::size_t n = cut_in(cs, b, len, limit, more);
	if (n == invalid)
		n = cut_in(system_of(r).own, b, len, limit, more);
	return n != invalid ? n : cut_in({}, b, len, limit, more);
}

bool
cut_waits()
{
	return !this_roster.utf8_mark && !system_of(&this_roster).certain;
}
