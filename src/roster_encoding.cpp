// The encoding a roster is taken in, decided once, and the cut in it.
#include "roster_encoding.h"

#include <algorithm>
#include <array>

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

// The cut in one encoding, or invalid.
std::size_t
cut_in(const charset &cs, const char *b, std::size_t len, std::size_t limit,
    bool more)
{
	return whole_characters(b, len, limit, more,
	    [&cs](const char *at, std::size_t n) {
		    return character_length(cs, at, n);
	    });
}

bool
valid_in(const charset &cs, const char *b, std::size_t len, bool more)
{
	return cut_in(cs, b, len, len, more) != invalid;
}

// An encoding and how many of the roster's names are valid in it.
struct candidate {
	charset cs;
	int names = 0;
};

// The encodings a roster's names are judged in, in the order that wins
// where as many names are valid in each.
using candidates = std::array<candidate, 3>;

candidates
candidates_of(roster_text *r)
{
	const system_charset &system = system_of(r);
	// A code page of one byte a character, a file's guess on such a
	// Windows, takes any bytes, and so says nothing of a name.
	const charset &own = system.own;
	const bool says = own.is != charset::kind::none &&
	    !(own.is == charset::kind::code_page && is_single_byte(own.cp));
	return {
	    {{{charset::kind::utf8}, r->in_utf8}, {own, says ? r->in_own : -1},
		{{charset::kind::gb18030}, r->in_gb18030}}};
}

} // namespace

std::size_t
character_length(const charset &cs, const char *b, std::size_t len)
{
	switch (cs.is) {
	case charset::kind::utf8:
		return utf8_length(b, len);
	case charset::kind::gb18030:
		return gb18030_length(b, len);
	case charset::kind::locale:
		return locale_length(b, len);
	case charset::kind::code_page:
		return code_page_character(cs.cp, b, len);
	case charset::kind::single_byte:
		return 1;
	default:
		return any_bytes_length(b, len);
	}
}

bool
is_ascii(const char *b, std::size_t len)
{
	for (std::size_t i = 0; i < len; ++i)
		if (static_cast<unsigned char>(b[i]) >= 0x80)
			return false;
	return true;
}

unsigned
taken_code_page(unsigned number, bool (*has)(unsigned))
{
	return number == gbk_code_page && has(gb18030_code_page) ?
	    gb18030_code_page :
	    number;
}

void
see_name(roster_text *r, const char *b, std::size_t len, bool more)
{
	if (is_ascii(b, len))
		return;
	++r->names;
	r->in_utf8 += valid_in({charset::kind::utf8}, b, len, more) ? 1 : 0;
	r->in_own += valid_in(system_of(r).own, b, len, more) ? 1 : 0;
	r->in_gb18030 += valid_in({charset::kind::gb18030}, b, len, more) ? 1 :
									    0;
}

charset
roster_charset(roster_text *r)
{
	if (r->utf8_mark)
		return {charset::kind::utf8};
	const system_charset &system = system_of(r);
	if (system.certain && system.own.is == charset::kind::code_page &&
	    is_single_byte(system.own.cp))
		return {charset::kind::single_byte, system.own.cp};
	if (system.certain)
		return system.own;
	if (r->names == 0)
		return {};
	// One that fits every name, in the candidates' order; else the one
	// that fits the most.
	const candidates all = candidates_of(r);
	const auto *const fits_all = std::find_if(all.begin(), all.end(),
	    [r](const candidate &c) { return c.names == r->names; });
	if (fits_all != all.end())
		return fits_all->cs;
	const auto *const best = std::max_element(all.begin(), all.end(),
	    [](const candidate &a, const candidate &b) {
		    return a.names < b.names;
	    });
	// Where no name is valid in any, GB18030 is the answer, which cuts
	// none of them: each is cut by its rule for any bytes (text_charset).
	return best->names > 0 ? best->cs : charset{charset::kind::gb18030};
}

charset
text_charset(roster_text *r, const char *b, std::size_t len, bool more)
{
	const charset answer = roster_charset(r);
	if (answer.is == charset::kind::none) {
		roster_text alone;
		alone.system_read = true;
		alone.system = system_of(r);
		see_name(&alone, b, len, more);
		return alone.names == 0 ? charset{} :
					  text_charset(&alone, b, len, more);
	}
	if (valid_in(answer, b, len, more))
		return answer;
	// The one the most names are valid in, of those the text is valid
	// in itself.
	const candidates all = candidates_of(r);
	const candidate *best = nullptr;
	for (const candidate &c : all)
		if (c.names >= 0 &&
		    (best == nullptr || c.names > best->names) &&
		    valid_in(c.cs, b, len, more))
			best = &c;
	return best != nullptr ? best->cs : charset{};
}

std::size_t
roster_cut(roster_text *r, const char *b, std::size_t len, std::size_t limit,
    bool more)
{
	const std::size_t n = cut_in(text_charset(r, b, len, more), b, len,
	    limit, more);
	// GB18030's rule for any bytes, where nothing else takes them.
	return n != invalid ? n : cut_in({}, b, len, limit, true);
}

bool
cut_waits(roster_text *r)
{
	return !r->utf8_mark && !system_of(r).certain;
}
