// Looking up a translation in a catalog of msgfmt's form: a header, a table
// of the original strings sorted by their bytes, and a table of their
// translations in the same order; each entry a length and an offset, each
// number 32 bits in the byte order the magic number shows.
#include "catalog.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t magic = 0x950412de;
constexpr std::size_t header_size = 28;

struct catalog {
	const unsigned char *bytes;
	std::size_t size;
	bool swapped;
};

std::uint32_t
number_at(const catalog &c, std::size_t at)
{
	const unsigned char *b = c.bytes + at;
	const std::uint32_t little = b[0] | (std::uint32_t{b[1]} << 8) |
	    (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
	const std::uint32_t big = b[3] | (std::uint32_t{b[2]} << 8) |
	    (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[0]} << 24);
	return c.swapped ? big : little;
}

// The string of entry i of the table at table, or nullptr where it does
// not lie whole in the catalog, with the NUL byte msgfmt ends it with.
const char *
string_at(const catalog &c, std::uint32_t table, std::uint32_t i)
{
	const std::size_t entry = std::size_t{table} + 8 * std::size_t{i};
	if (entry > c.size || c.size - entry < 8)
		return nullptr;
	const std::size_t len = number_at(c, entry);
	const std::size_t at = number_at(c, entry + 4);
	if (at > c.size || c.size - at <= len || c.bytes[at + len] != 0)
		return nullptr;
	// The catalog's bytes are the characters of its strings.
	// NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
	return reinterpret_cast<const char *>(c.bytes + at);
}

} // namespace

const char *
catalog_lookup(const unsigned char *mo, std::size_t size, const char *english)
{
	// The empty original is the catalog's header, no translation.
	if (mo == nullptr || size < header_size || *english == '\0')
		return nullptr;
	catalog c{mo, size, false};
	if (number_at(c, 0) != magic) {
		c.swapped = true;
		if (number_at(c, 0) != magic)
			return nullptr;
	}
	const std::uint32_t count = number_at(c, 8);
	const std::uint32_t originals = number_at(c, 12);
	const std::uint32_t translations = number_at(c, 16);
	// A binary search of the sorted originals.
	std::uint32_t low = 0;
	std::uint32_t high = count;
	while (low < high) {
		const std::uint32_t mid = low + (high - low) / 2;
		const char *original = string_at(c, originals, mid);
		if (original == nullptr)
			return nullptr;
		const int order = std::strcmp(english, original);
		if (order == 0)
			return string_at(c, translations, mid);
		if (order < 0)
			high = mid;
		else
			low = mid + 1;
	}
	return nullptr;
}
