// What a console's reads of characters become for the reader.
#include "typed.h"

#include "encoding.h"

namespace {

constexpr auto ctrl_z = static_cast<wchar_t>(end_of_file_mark);

bool
is_high_surrogate(wchar_t u)
{
	return u >= 0xd800 && u <= 0xdbff;
}

} // namespace

std::size_t
take_typed(typed_input *in, const wchar_t *units, std::size_t n, wchar_t *out)
{
	const wchar_t held = in->held;
	in->held = 0;
	// The units to take: the held one, if any, then those just read.
	const std::size_t first = held != 0 ? 1 : 0;
	const std::size_t total = first + n;
	const auto unit = [&](std::size_t k) {
		return k < first ? held : units[k - first];
	};
	std::size_t got = 0;
	for (std::size_t k = 0; k < total && !in->ended; ++k) {
		const wchar_t u = unit(k);
		const bool last = k + 1 == total;
		if (u == ctrl_z) {
			in->ended = true;
		} else if (last && n > 0 && is_high_surrogate(u)) {
			in->held = u;
		} else {
			out[got++] = u;
		}
	}
	if (n == 0)
		in->ended = true;
	return got;
}
