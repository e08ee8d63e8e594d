// The catalog the build makes from po/zh_CN.po, looked up as the Windows
// program looks up the one it carries: every message of the program has
// its translation there, with the same conversions in the same order; and
// the bytes of a catalog that is cut short or is none give no translation
// and are never read past.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog.h"
#include "said.h"

namespace {

std::vector<unsigned char>
built_catalog()
{
	std::ifstream in(ROSTER_CATALOG, std::ios::binary);
	return {std::istreambuf_iterator<char>(in),
	    std::istreambuf_iterator<char>()};
}

// The conversions of a format, in order: "ds" for "%d ... %s".
std::string
conversions(const std::string &format)
{
	std::string found;
	for (std::size_t i = 0; i + 1 < format.size(); ++i)
		if (format[i] == '%') {
			found += format[i + 1];
			++i;
		}
	return found;
}

// The 32-bit number at at of a catalog in this machine's byte order.
std::size_t
number_in(const std::vector<unsigned char> &mo, std::size_t at)
{
	return mo[at] | (std::size_t{mo[at + 1]} << 8) |
	    (std::size_t{mo[at + 2]} << 16) | (std::size_t{mo[at + 3]} << 24);
}

const char *
look_up(const std::vector<unsigned char> &mo, const char *english)
{
	return catalog_lookup(mo.data(), mo.size(), english);
}

// The entries of po/zh_CN.po as its text says them, read here on their
// own: msgid and msgstr each on one line (po/extract.sh and msgmerge keep
// them so), \" and \\ unescaped.
std::map<std::string, std::string>
po_entries()
{
	std::ifstream in(ROSTER_PO);
	std::map<std::string, std::string> entries;
	const auto text = [](const std::string &line, std::size_t from) {
		std::string t;
		for (std::size_t i = from; i + 1 < line.size(); ++i) {
			if (line[i] == '\\')
				++i;
			t += line[i];
		}
		return t;
	};
	std::string id;
	for (std::string line; std::getline(in, line);) {
		if (line.starts_with("msgid \""))
			id = text(line, 7);
		else if (line.starts_with("msgstr \"") && !id.empty())
			entries[id] = text(line, 8);
	}
	return entries;
}

// Each message of the program, and no other, is in the catalog with the
// translation po/zh_CN.po gives it, with the same conversions in the same
// order; no two say the same in either language.
TEST(Catalog, TranslatesEveryMessageAsThePoFileDoes)
{
	const std::vector<unsigned char> mo = built_catalog();
	ASSERT_FALSE(mo.empty()) << ROSTER_CATALOG;
	const std::map<std::string, std::string> po = po_entries();
	const std::set<std::string> messages(std::begin(said::all),
	    std::end(said::all));
	EXPECT_EQ(messages.size(), std::size(said::all));
	std::set<std::string> in_po;
	std::set<std::string> translations;
	for (const auto &[english, chinese] : po) {
		in_po.insert(english);
		translations.insert(chinese);
		const char *found = look_up(mo, english.c_str());
		ASSERT_NE(found, nullptr) << english;
		EXPECT_EQ(found, chinese) << english;
		EXPECT_EQ(conversions(chinese), conversions(english))
		    << english;
		// A line keeps two quoted pieces apart (text_line).
		const std::string taken = conversions(english);
		EXPECT_LE(std::count(taken.begin(), taken.end(), 's'), 2)
		    << english;
		// The Windows program converts at most 256 characters of
		// words, as many as a console's read gives.
		EXPECT_LT(std::count_if(chinese.begin(), chinese.end(),
			      [](char c) { return (c & 0xc0) != 0x80; }),
		    256)
		    << english;
	}
	EXPECT_EQ(in_po, messages);
	EXPECT_EQ(translations.size(), messages.size());
	EXPECT_EQ(look_up(mo, "no such message"), nullptr);
	EXPECT_EQ(look_up(mo, ""), nullptr);
}

// A catalog of the other byte order, as msgfmt writes it on such a
// machine, reads the same.
TEST(Catalog, ReadsEitherByteOrder)
{
	std::vector<unsigned char> mo = built_catalog();
	ASSERT_GE(mo.size(), 28U);
	const auto swap_number = [&mo](std::size_t at) {
		std::swap(mo[at], mo[at + 3]);
		std::swap(mo[at + 1], mo[at + 2]);
	};
	const std::size_t count = number_in(mo, 8);
	const std::size_t tables[] = {number_in(mo, 12), number_in(mo, 16)};
	for (const std::size_t table : tables)
		for (std::size_t i = 0; i < 2 * count; ++i)
			swap_number(table + 4 * i);
	for (std::size_t at = 0; at < 28; at += 4)
		swap_number(at);
	const std::vector<unsigned char> built = built_catalog();
	for (const char *english : said::all)
		EXPECT_STREQ(look_up(mo, english), look_up(built, english))
		    << english;
}

// Every catalog cut short, and one whose entries point past its end:
// nothing, or a translation that lies whole within it.
TEST(Catalog, FindsNothingInBytesThatAreNoCatalog)
{
	const std::vector<unsigned char> whole = built_catalog();
	const char *english = said::too_many;
	for (std::size_t size = 0; size < whole.size(); ++size) {
		const std::vector<unsigned char> cut(whole.begin(),
		    whole.begin() + static_cast<std::ptrdiff_t>(size));
		const char *found = look_up(cut, english);
		if (found != nullptr) {
			EXPECT_STREQ(found, look_up(whole, english)) << size;
		}
	}
	std::vector<unsigned char> wild = whole;
	for (std::size_t at = 12; at < 20; ++at)
		wild[at] = 0xff;
	EXPECT_EQ(look_up(wild, english), nullptr);
	// Originals not ended by their NUL byte.
	std::vector<unsigned char> unended = whole;
	const std::size_t originals = number_in(unended, 12);
	for (std::size_t i = 0; i < number_in(unended, 8); ++i) {
		const std::size_t entry = originals + 8 * i;
		unended[number_in(unended, entry + 4) +
		    number_in(unended, entry)] = 'x';
	}
	EXPECT_EQ(look_up(unended, english), nullptr);
	std::vector<unsigned char> none(whole.size(), 0);
	EXPECT_EQ(look_up(none, english), nullptr);
	EXPECT_EQ(catalog_lookup(nullptr, 0, english), nullptr);
}

} // namespace
